/*
 * Walks a tree of views and names the parts that would show a person nothing. One pass gathers the
 * findings and a single flag telling whether anything was shown; the area itself is reported as
 * empty only if that flag is still false afterwards. Web views are judged by a small scan of their
 * HTML, alerts by their message and button titles. Whether web views are still loading is answered
 * by a separate recursion that the content check does not call itself, so waiting for a load is up
 * to the caller.
 */
#include <testing/assistant/ShownContentCheck.h>

#include <platform/ui/Alert.h>
#include <platform/ui/Button.h>
#include <platform/ui/ImageView.h>
#include <platform/ui/TabView.h>
#include <platform/ui/TabViewItem.h>
#include <platform/ui/TableColumn.h>
#include <platform/ui/TableView.h>
#include <platform/ui/TextField.h>
#include <platform/ui/TextView.h>
#include <platform/ui/View.h>
#include <platform/ui/WebView.h>

#include <algorithm>
#include <cctype>

namespace {

using namespace platform::ui;

std::string nameOf(const View& view)
{
    // A view without an identifier is named by its class, so a finding can read "empty body
    // TabView".
    return view.identifier().empty() ? std::string(view.className()) : view.identifier();
}

bool hasText(const std::string& text)
{
    // Text made only of spaces or line breaks counts as blank. The character is taken as unsigned
    // because isspace is undefined for negative values, which bytes outside ASCII can be.
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return !std::isspace(c); });
}

// Both fields are shared by the whole recursion; shows only ever turns from false to true, so one
// visible part anywhere keeps the area from counting as empty.
struct Walk {
    std::vector<std::string> findings;
    bool shows = false;

    void visit(const View& view)
    {
        // A hidden view is passed over with everything below it: it adds no finding and does not
        // count as shown.
        if (view.isHidden())
            return;
        if (auto* button = dynamic_cast<const Button*>(&view)) {
            // A picture alone is enough for a button; it is blank only when it has neither title
            // nor picture.
            if (!hasText(button->title()) && !button->image())
                findings.push_back("blank button " + nameOf(view));
            else
                shows = true;
            return;
        }
        if (auto* web = dynamic_cast<const WebView*>(&view)) {
            if (ShownContentCheck::htmlShowsSomething(web->html()))
                shows = true;
            else
                findings.push_back("empty web view " + nameOf(view));
            return;
        }
        if (auto* field = dynamic_cast<const TextField*>(&view))
            shows = shows || hasText(field->stringValue());
        else if (auto* text = dynamic_cast<const TextView*>(&view))
            shows = shows || hasText(text->stringValue());
        else if (auto* image = dynamic_cast<const ImageView*>(&view))
            shows = shows || image->image() != nullptr;
        else if (auto* table = dynamic_cast<const TableView*>(&view)) {
            // One row counts as content, whatever its cells hold.
            shows = shows || table->numberOfRows() > 0;
            // A header shows each column's title; one without is a blank a person reads as missing.
            if (table->showsHeader())
                for (const auto& column : table->columns())
                    if (column && !column->isHidden() && !hasText(column->title()))
                        findings.push_back("blank column header " + nameOf(view) + "." + column->identifier());
        }
        // Of a tab view only the chosen item's view is on the screen.
        if (auto* tabs = dynamic_cast<const TabView*>(&view)) {
            // Returning after the chosen item keeps the walk from reaching the tab view's other
            // children below.
            if (auto* item = tabs->selectedItem(); item && item->view())
                visit(*item->view());
            return;
        }
        for (const auto& child : view.childViews())
            if (child)
                visit(*child);
    }
};

} // namespace

std::vector<std::string> ShownContentCheck::emptyParts(const View& area)
{
    Walk walk;
    walk.visit(area);
    // This finding comes last, after those of the single parts: a page holding just a blank button
    // "next" yields "blank button next", then "empty body page".
    if (!walk.shows)
        walk.findings.push_back("empty body " + nameOf(area));
    return walk.findings;
}

std::vector<std::string> ShownContentCheck::emptyParts(const Alert& alert)
{
    std::vector<std::string> findings;
    if (!hasText(alert.messageText()))
        findings.push_back("alert without a message");
    auto titles = alert.buttonTitles();
    // Buttons are numbered from 1 in the findings, so a blank title at index 0 becomes "blank
    // alert button 1".
    for (std::size_t at = 0; at < titles.size(); ++at)
        if (!hasText(titles[at]))
            findings.push_back("blank alert button " + std::to_string(at + 1));
    return findings;
}

bool ShownContentCheck::isSettled(const View& area)
{
    // A hidden area counts as settled even if a web view inside it is still loading.
    if (area.isHidden())
        return true;
    if (auto* web = dynamic_cast<const WebView*>(&area); web && web->isLoading())
        return false;
    for (const auto& child : area.childViews())
        if (child && !isSettled(*child))
            return false;
    return true;
}

bool ShownContentCheck::htmlShowsSomething(const std::string& html)
{
    // The search runs on a lower-case copy, so tags match however they are written.
    std::string lower(html.size(), '\0');
    std::transform(html.begin(), html.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.find("<img") != std::string::npos)
        return true;
    // What the head, scripts and styles hold is not shown.
    for (std::string element : { "head", "script", "style" }) {
        // Erasing moves the text that followed the element to start, so the next search goes on
        // from the same place.
        for (auto start = lower.find("<" + element); start != std::string::npos; start = lower.find("<" + element, start)) {
            auto end = lower.find("</" + element, start);
            // An element that is never closed takes the rest of the document with it.
            end = end == std::string::npos ? lower.size() : lower.find('>', end);
            lower.erase(start, end == std::string::npos ? std::string::npos : end + 1 - start);
        }
    }
    // What is left counts as shown at the first character outside a tag that is not white space:
    // in "<p>Hi</p>" that is the H.
    bool inTag = false;
    for (char c : lower) {
        if (c == '<' || c == '>')
            inTag = c == '<';
        else if (!inTag && !std::isspace(static_cast<unsigned char>(c)))
            return true;
    }
    return false;
}
