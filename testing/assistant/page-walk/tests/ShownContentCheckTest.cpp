// What the page walks count as empty: blank buttons, web views without text or picture, areas that show
// nothing, alerts without a message or with a blank button.
#include <testing/assistant/ShownContentCheck.h>

#include <platform/core/Clock.h>
#include <platform/core/RunLoop.h>
#include <platform/ui/Alert.h>
#include <platform/ui/Button.h>
#include <platform/ui/ImageView.h>
#include <platform/ui/TabView.h>
#include <platform/ui/TabViewItem.h>
#include <platform/ui/TableColumn.h>
#include <platform/ui/TableView.h>
#include <platform/ui/TextField.h>
#include <platform/ui/WebView.h>

#include <gtest/gtest.h>

namespace {

using namespace platform::ui;

// In the second case the title and style go with the head, and the line break and space left in
// the body do not count as text. The picture case has no text at all and passes on its tag alone.
TEST(ShownContentCheck, DocumentsShowTextOrPictures)
{
    struct Case { const char* html; bool shows; };
    const Case cases[] = {
        { "", false },
        { "<html><head><title>Only a title</title><style>p { }</style></head><body>\n </body></html>", false },
        { "<html><body><script>var a = 1;</script></body></html>", false },
        { "<html><body><p>Connect the cable.</p></body></html>", true },
        { "<p><img src=\"cable.png\"></p>", true },
        { "Plain text", true },
    };
    for (const auto& [html, shows] : cases) {
        // Names the document in a failure, since all cases share one expectation.
        SCOPED_TRACE(html);
        EXPECT_EQ(ShownContentCheck::htmlShowsSomething(html), shows);
    }
}

// Takes one page from wholly empty to filled, then checks that blank text does not fill an area
// while a picture does.
TEST(ShownContentCheck, AnAreaNamesEachEmptyPart)
{
    platform::ScopedVirtualClock clock;
    auto area = std::make_shared<View>(Rect { 0, 0, 400, 300 });
    area->setIdentifier("page");
    auto next = std::make_shared<Button>(Rect { 0, 0, 80, 20 });
    next->setIdentifier("next");
    auto hidden = std::make_shared<Button>(Rect { 0, 0, 80, 20 });
    // This button has no title either, but being hidden it must not appear among the findings.
    hidden->setHidden(true);
    auto web = std::make_shared<WebView>(Rect { 0, 30, 400, 200 });
    web->setIdentifier("web");
    area->addSubview(next);
    area->addSubview(hidden);
    area->addSubview(web);
    // The order is part of the expectation: parts in the order they were added, then the area
    // itself, because neither part showed anything.
    EXPECT_EQ(ShownContentCheck::emptyParts(*area),
        (std::vector<std::string> { "blank button next", "empty web view web", "empty body page" }));

    next->setTitle("Next");
    web->loadHTMLString("<html><body><p>Hello</p></body></html>");
    // Lets the run loop work off what the load has queued before the page is checked again.
    platform::RunLoop::current().runUntilIdle();
    EXPECT_EQ(ShownContentCheck::emptyParts(*area), std::vector<std::string> {});

    auto pictureOnly = std::make_shared<View>(Rect { 0, 0, 100, 100 });
    auto field = std::make_shared<TextField>(Rect { 0, 0, 100, 20 }, " ");
    pictureOnly->addSubview(field);
    // The one finding is that of the empty body; a blank text field has no finding of its own, it
    // merely fails to count as shown.
    EXPECT_EQ(ShownContentCheck::emptyParts(*pictureOnly).size(), 1u) << "a blank text shows nothing";
    auto image = std::make_shared<ImageView>(Rect { 0, 20, 100, 80 });
    image->setImage(Image::withSize({ 4, 4 }));
    pictureOnly->addSubview(image);
    EXPECT_TRUE(ShownContentCheck::emptyParts(*pictureOnly).empty());
}

// Of a tab view only the chosen tab is on the screen: an empty page on another tab is nothing a person sees.
TEST(ShownContentCheck, OnlyTheChosenTabCounts)
{
    platform::ScopedVirtualClock clock;
    auto tabs = std::make_shared<TabView>(Rect { 0, 0, 400, 300 });
    auto shown = std::make_shared<View>(Rect { 0, 0, 400, 300 });
    // The text on this tab is what makes the area count as shown while "Progress" is chosen.
    shown->addSubview(std::make_shared<TextField>(Rect { 0, 0, 200, 20 }, "Connecting..."));
    auto other = std::make_shared<View>(Rect { 0, 0, 400, 300 });
    auto help = std::make_shared<WebView>(Rect { 0, 0, 400, 300 });
    // Nothing is loaded into this web view, so it is a finding as soon as its tab is chosen, and
    // not before.
    help->setIdentifier("help");
    other->addSubview(help);
    for (auto [name, view] : { std::pair { "Progress", shown }, std::pair { "Help", other } }) {
        auto item = std::make_shared<TabViewItem>(name, name);
        item->setView(view);
        tabs->addItem(item);
    }
    tabs->selectItemWithIdentifier("Progress");
    EXPECT_TRUE(ShownContentCheck::emptyParts(*tabs).empty());
    tabs->selectItemWithIdentifier("Help");
    // With "Help" chosen the text on the other tab no longer counts, so the body is empty too. The
    // tab view was given no identifier and is therefore named by its class.
    EXPECT_EQ(ShownContentCheck::emptyParts(*tabs), (std::vector<std::string> { "empty web view help", "empty body TabView" }));
}

// Checks the message and the titles independently: both findings appear together, message first,
// and both are gone once the message and the first button's title are set.
TEST(ShownContentCheck, AlertsNeedAMessageAndTitledButtons)
{
    Alert alert;
    // The blank button is added first, at index 0, and so is reported as button 1; "Cancel" adds
    // nothing.
    alert.addButton("");
    alert.addButton("Cancel");
    EXPECT_EQ(ShownContentCheck::emptyParts(alert),
        (std::vector<std::string> { "alert without a message", "blank alert button 1" }));
    alert.setMessageText("The queue could not be made.");
    alert.buttons()[0]->setTitle("OK");
    EXPECT_TRUE(ShownContentCheck::emptyParts(alert).empty());
}

// Follows one column through three states: blank title under a header, title set, and blank title
// again with the header off.
TEST(ShownContentCheck, EveryShownColumnHeaderNeedsATitle)
{
    platform::ScopedVirtualClock clock;
    View area(Rect { 0, 0, 400, 300 });
    auto table = std::make_shared<TableView>(Rect { 0, 0, 400, 200 });
    table->setIdentifier("updates");
    table->addColumn(std::make_shared<TableColumn>("name", "Name"));
    // Only this column lacks a title, so the finding must single it out by its own identifier.
    table->addColumn(std::make_shared<TableColumn>("size", ""));
    area.addSubview(table);
    auto label = std::make_shared<TextField>(Rect { 0, 220, 200, 20 });
    // The table is given no rows, so this label is what keeps "empty body" out of the expected
    // findings.
    label->setStringValue("Total size: 1.00 MB");
    area.addSubview(label);
    // The table's and the column's identifiers are joined by a dot, which tells apart columns of
    // the same name in different tables.
    EXPECT_EQ(ShownContentCheck::emptyParts(area), std::vector<std::string> { "blank column header updates.size" });
    table->columns()[1]->setTitle("Size");
    EXPECT_TRUE(ShownContentCheck::emptyParts(area).empty());
    // The title is blanked again so that the next check passes only because the header is off.
    table->columns()[1]->setTitle("");
    table->setShowsHeader(false);
    EXPECT_TRUE(ShownContentCheck::emptyParts(area).empty()) << "a list without a header names no column";
}

} // namespace
