// The launcher's windows over a generated manual tree, driven as the user would on the virtual clock.
#include "BooklampTestSupport.h"

#include <booklampui/BooklampMainInterface.h>
#include <booklampui/CBackgroundView.h>
#include <booklampui/CManualDescriptionView.h>

#include <platform/core/Bundle.h>
#include <platform/core/Clock.h>
#include <platform/core/RunLoop.h>
#include <platform/ui/Application.h>
#include <platform/ui/LayoutCheck.h>
#include <platform/ui/TableView.h>
#include <platform/ui/UserEvents.h>
#include <platform/ui/ViewTreeDump.h>
#include <platform/core/File.h>

#include <gtest/gtest.h>
#include <testing/FreshShared.h>

namespace booklamp_test {
namespace {

using platform::ui::Application;
using platform::ui::UserEvents;

// Starts the launcher over a manual tree written into a sandbox, drives its windows by simulated
// clicks, hovers and typing, and checks views, models, counters and opened addresses. The window
// helpers work only after launch(), which creates the interface from the tree written so far and
// can be repeated to act out a restart. The two tests at the end do without the fixture: one calls
// the application delegate directly, the other runs the built program as a process.
std::string pdfURL(const BooklampSandbox& sandbox, const std::string& folder)
{
    return platform::URL::fileURL(sandbox.manualRoot() / folder / "manual.pdf").toString();
}

// Members are built in order and destroyed in reverse: the clock exists before the sandbox and
// outlives it, and the interface goes first.
class BooklampWindows : public ::testing::Test {
protected:
    // The language is a parameter because the sandbox needs it when constructed; the Arabic tests
    // below derive from this class just to pass another.
    explicit BooklampWindows(std::string interfaceLanguage = "EN")
        : sandbox(std::move(interfaceLanguage))
    {
        platform::testing::FreshShared<platform::ui::Application>::renew();
        auto bundle = platform::Bundle::open(std::filesystem::path(SUITE_BUNDLE_DIR) / "Booklamp.app");
        // EXPECT and a test of the result, not ASSERT: googletest's fatal assertions return from
        // the function, which a constructor does not allow.
        EXPECT_TRUE(bundle) << bundle.error();
        if (bundle)
            platform::Bundle::setMain(*bundle);
    }
    ~BooklampWindows() override
    {
        // The interface is released while its Application is still there, and the run loop is
        // drained so that no queued work meets a missing Application or main bundle.
        interface.reset();
        platform::RunLoop::current().runUntilIdle();
        platform::testing::FreshShared<platform::ui::Application>::end();
        platform::Bundle::setMain(nullptr);
    }

    // A start of the program over the tree written so far.
    void launch()
    {
        // A second call must drop the old interface before its Application is replaced.
        interface.reset();
        platform::testing::FreshShared<platform::ui::Application>::renew();
        sandbox.restart();
        auto loaded = BooklampMainInterface::load();
        // A failure here returns from launch() only, not from the test, and leaves interface null.
        ASSERT_TRUE(loaded) << loaded.error();
        interface = std::move(*loaded);
        window().makeKeyAndOrderFront();
        Application::shared().finishLaunching();
    }

    // An HTML manual: an address only, with its search base.
    void addHTMLManual(const std::string& model, const std::string& deviceID)
    {
        sandbox.write(model + "/useghtml/EN/MANUINFO.XML",
            BooklampSandbox::infoXML({deviceID, BooklampSandbox::displayName(model), "useghtml", "EN", "index.htm", "", "", ""}));
    }

    platform::ui::Window& window() { return *interface->mainController()->mMainWindow(); }
    platform::ui::Window& sheet() { return *interface->selectProductController()->mSelectProductWindow(); }
    CBaseButtonView& button(std::size_t index) { return *interface->buttonView(index); }
    platform::ui::SearchField& searchField() { return *interface->mainController()->mSearchField(); }
    platform::Value counters() { return CAppletLogManager::sharedManager()->mAppletDataManager().appletDataInfo(); }

    platform::ScopedVirtualClock clock;
    BooklampSandbox sandbox;
    std::unique_ptr<BooklampMainInterface> interface;
};

TEST_F(BooklampWindows, EveryControllerLoadsItsLayout)
{
    sandbox.addManual("M100", "opeg", "EN", "DEV100");
    sandbox.restart();
    // Controllers are loaded one by one here, not through BooklampMainInterface::load(), so the
    // view classes are registered by hand.
    BooklampMainInterface::registerViewClasses();
    struct Case {
        const char* nib;
        std::function<platform::Expected<void>()> load;
    };
    const Case cases[] = {
        {"MainWindow", platform::ui::loadsItsLayout<CMainUIController>},
        {"SelectProduct", platform::ui::loadsItsLayout<CSelectProductUIController>},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nib);
        auto loaded = c.load();
        EXPECT_TRUE(loaded) << loaded.error();
    }
}

TEST_F(BooklampWindows, ButtonsListTheCurrentModelsManualsAndAClickOpensAndCountsOne)
{
    sandbox.addManual("M100", "opeg", "EN", "DEV100");
    sandbox.addManual("M100", "useg", "EN", "DEV100");
    sandbox.addManual("M100", "netg", "EN", "DEV100");
    launch();

    EXPECT_EQ(window().title(), "STR2-en");
    EXPECT_EQ(interface->mainController()->mSelectedProductTextField()->stringValue(), "M100");
    EXPECT_EQ(interface->mainController()->mReadTextField()->stringValue(), "STR3-en");
    // Caption and counter key go with the manual type: opeg, useg and netg give STR5 to STR7 and a
    // counter each.
    const char* captions[] = {"STR5-en", "STR6-en", "STR7-en"};
    const char* countKeys[] = {"OpegCount", "UsegCount", "NetgCount"};
    // Five buttons are checked for three manuals, so 3 and 4 cover the empty case: no caption, no
    // key, an arrow cursor and an empty draw list.
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        if (i < 3) {
            EXPECT_EQ(button(i).mManualButtonString(), captions[i]);
            EXPECT_EQ(button(i).mAppletCountKey(), countKeys[i]);
            EXPECT_EQ(button(i).cursor(), platform::ui::Cursor::PointingHand);
            EXPECT_FALSE(button(i).drawRect().empty());
        } else {
            EXPECT_FALSE(button(i).mManualButtonString());
            EXPECT_FALSE(button(i).mAppletCountKey());
            EXPECT_EQ(button(i).cursor(), platform::ui::Cursor::Arrow);
            EXPECT_TRUE(button(i).drawRect().empty());
        }
    }
    // The launch itself was counted.
    EXPECT_EQ(counters().get("OtherLaunchCount"), platform::Value(1));

    ASSERT_TRUE(UserEvents::click(window(), "button1"));
    // Button 1 is the second entry, useg. The whole list is compared, so a second opening would
    // fail too.
    EXPECT_EQ(sandbox.opener().opened(), std::vector<std::string> {pdfURL(sandbox, "M100/useg/EN")});
    EXPECT_EQ(counters().get("UsegCount"), platform::Value(1));

    // A button without a manual does nothing.
    ASSERT_TRUE(UserEvents::click(window(), "button4"));
    EXPECT_EQ(sandbox.opener().requested().size(), 1u);
    EXPECT_TRUE(sandbox.alerts().empty());
}

TEST_F(BooklampWindows, HoverFocusesAButtonAndShowsItsDescription)
{
    sandbox.addManual("M100", "opeg", "EN", "DEV100", "Start from here");
    sandbox.addManual("M100", "useg", "EN", "DEV100");
    sandbox.addManual("M100", "netg", "EN", "DEV100", "Networks");
    launch();
    auto* description = window().findView<CManualDescriptionView>("description");
    ASSERT_TRUE(description);
    EXPECT_EQ(description->mManualDescriptionString(), "Start from here");
    // Button 0 has the focus from the start, before any hover.
    EXPECT_EQ(CModelInfoManager::sharedManager()->manualButtonFocus(), 0);

    // Passing over button 0 first gives it a highlight that has to be gone afterwards.
    ASSERT_TRUE(UserEvents::hover(window(), "button0"));
    ASSERT_TRUE(UserEvents::hover(window(), "button2"));
    // A point off the buttons, so button 2 loses the pointer too; its focus must survive that.
    window().mouseMovedTo({5, 5});
    EXPECT_EQ(CModelInfoManager::sharedManager()->manualButtonFocus(), 2);
    EXPECT_EQ(description->mManualDescriptionString(), "Networks");
    EXPECT_EQ(description->mManualButtonType(), "netg");
    auto pane = description->drawRect();
    // Picture and text; the text of a manual other than useghtml starts at -10.
    ASSERT_EQ(pane.size(), 2u);
    EXPECT_EQ(pane[1].text, "Networks");
    EXPECT_EQ(pane[1].rect.y, -10);

    // The focused button keeps its on image after the pointer left; button 0 is back to its off image.
    auto focused = button(2).drawRect();
    // Off image, on image for the focus, caption. Button 0, without focus or highlight, has two
    // operations.
    ASSERT_EQ(focused.size(), 3u);
    EXPECT_EQ(focused[0].image, button(2).mManualButtonOffImage());
    EXPECT_EQ(focused[1].image, button(2).mManualButtonOnImage());
    auto left = button(0).drawRect();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].image, button(0).mManualButtonOffImage());
    EXPECT_EQ(left[1].kind, BLDrawOperation::Kind::Text);
    EXPECT_EQ(left[1].rect.x, 45);
    EXPECT_FALSE(left[0].mirrored);
}

TEST_F(BooklampWindows, SearchFieldIsShownExactlyWhileTheHTMLManualIsFocused)
{
    struct Case {
        const char* first;
        bool shown;
    };
    // "opeg" comes before "useghtml" in the button list, so a model with both starts with the field hidden.
    const Case cases[] = {{"useghtml", true}, {"opeg", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // Each round starts from an empty tree, else the manuals of the round before would be
        // listed as well.
        std::filesystem::remove_all(sandbox.manualRoot());
        addHTMLManual("M100", "DEV100");
        if (std::string(c.first) == "opeg")
            sandbox.addManual("M100", "opeg", "EN", "DEV100");
        launch();
        EXPECT_EQ(!searchField().isHidden(), c.shown);
    }
    // The tree of the second round is still in place: opeg is button 0 and the HTML manual button
    // 1.
    ASSERT_TRUE(UserEvents::hover(window(), "button1"));
    EXPECT_FALSE(searchField().isHidden());
    // Showing the field also moves the keyboard to it, so the user can type at once.
    EXPECT_EQ(window().firstResponder(), &searchField());
    // The HTML manual's description starts below the search field.
    auto pane = window().findView<CManualDescriptionView>("description")->drawRect();
    ASSERT_EQ(pane.size(), 2u);
    EXPECT_EQ(pane[1].rect.y, -58);
    ASSERT_TRUE(UserEvents::hover(window(), "button0"));
    EXPECT_TRUE(searchField().isHidden());
}

TEST_F(BooklampWindows, MainWindowDumpMatchesTheExpectedTree)
{
    sandbox.addManual("M100", "opeg", "EN", "DEV100");
    addHTMLManual("M100", "DEV100");
    launch();
    auto expected = platform::File::read(std::filesystem::path(SUITE_SOURCE_DIR) / "manuals/app/tests/data/MainWindow.dump", 1 << 20);
    ASSERT_TRUE(expected);
    // An exact comparison: a change to anything the dump prints about this window needs a new
    // MainWindow.dump.
    EXPECT_EQ(platform::ui::dumpViewTree(window()), *expected);
}

TEST_F(BooklampWindows, SearchWordIsCutTo256AndReturnStartsTheSearch)
{
    addHTMLManual("M100", "DEV100");
    launch();
    // The HTML manual is the first entry here, so the field is visible without a hover; with a
    // hidden one, Return would be ignored.
    ASSERT_FALSE(searchField().isHidden());

    // 44 characters too many: the field and the stored search word must both end up with 256.
    ASSERT_TRUE(UserEvents::typeText(window(), "search", std::string(300, 'a')));
    EXPECT_EQ(searchField().stringValue(), std::string(256, 'a'));
    EXPECT_EQ(CModelInfoManager::sharedManager()->mCurrentSearchWord(), std::string(256, 'a'));

    // Only Return starts a search; ending with Tab requests nothing.
    ASSERT_TRUE(UserEvents::endEditing(window(), "search", platform::ui::TextMovement::Tab));
    EXPECT_TRUE(sandbox.opener().requested().empty());

    ASSERT_TRUE(UserEvents::typeText(window(), "search", "ink & cartridge"));
    ASSERT_TRUE(UserEvents::endEditing(window(), "search", platform::ui::TextMovement::Return));
    ASSERT_EQ(sandbox.opener().opened().size(), 1u);
    // Spaces become plus signs and the ampersand %26; sent as it is, it would start another query
    // parameter.
    EXPECT_TRUE(sandbox.opener().opened()[0].ends_with("&W=ink+%26+cartridge")) << sandbox.opener().opened()[0];
    EXPECT_EQ(counters().get("HtmgCount"), platform::Value(1));
}

TEST_F(BooklampWindows, SearchWordCutNeverSplitsACharacter)
{
    struct Case {
        std::string text;
        std::size_t limit;
        std::string expected;
    };
    const std::string clef = "\xF0\x9D\x84\x9E"; // two UTF-16 units
    // Limits count UTF-16 units, not bytes. The two-byte \xC3\xA9 is one unit, so limit 1 keeps
    // the first one whole; the clef needs two, so after "ab" it fits a limit of 4 but not of 3,
    // where it is dropped entirely.
    const Case cases[] = {
        {"abc", 3, "abc"},
        {"abcd", 3, "abc"},
        {"\xC3\xA9\xC3\xA9", 1, "\xC3\xA9"},
        {"ab" + clef, 4, "ab" + clef},
        {"ab" + clef, 3, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CMainUIController::cutToUTF16Units(c.text, c.limit), c.expected);
    }
}

TEST_F(BooklampWindows, ProductSheetSwitchesTheModelRemembersAndCountsIt)
{
    sandbox.addManual("A", "opeg", "EN", "DEVA");
    sandbox.addManual("B__1", "netg", "EN", "DEVB");
    sandbox.addManual("B__1", "admg", "EN", "DEVB");
    sandbox.addManual("C", "useg", "EN", "DEVC");
    launch();
    // No choice is remembered yet, and the start takes C, the first row of the reversed list.
    EXPECT_EQ(CModelInfoManager::sharedManager()->mCurrentDriverName(), "C");
    EXPECT_EQ(interface->selectProductController()->mProductArray(), (std::vector<std::string> {"C", "B/1", "A"}));
    EXPECT_EQ(sheet().title(), "STR4-en");

    auto* table = sheet().findView<platform::ui::TableView>("products");
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->showsHeader()) << "one column of names needs no header";

    // It opens with the current model chosen; Cancel after choosing another row changes nothing, and the
    // next opening chooses the current model again.
    ASSERT_TRUE(UserEvents::click(window(), "selectProduct"));
    ASSERT_EQ(window().attachedSheet().get(), &sheet());
    EXPECT_EQ(table->selectedRow(), 0);
    ASSERT_TRUE(UserEvents::select(sheet(), "products", 1));
    ASSERT_TRUE(UserEvents::click(sheet(), "cancel"));
    EXPECT_FALSE(window().attachedSheet());
    EXPECT_EQ(CModelInfoManager::sharedManager()->mCurrentDriverName(), "C");
    ASSERT_TRUE(UserEvents::click(window(), "selectProduct"));
    EXPECT_EQ(table->selectedRow(), 0);
    ASSERT_TRUE(UserEvents::click(sheet(), "cancel"));

    // Highlights button 0, so that the check of mIsHighlighted below proves the reset.
    ASSERT_TRUE(UserEvents::hover(window(), "button0"));
    ASSERT_TRUE(UserEvents::click(window(), "selectProduct"));
    ASSERT_TRUE(UserEvents::select(sheet(), "products", 1));
    ASSERT_TRUE(UserEvents::click(sheet(), "ok"));
    EXPECT_FALSE(window().attachedSheet());
    auto model = CModelInfoManager::sharedManager();
    EXPECT_EQ(model->mCurrentDriverName(), "B__1");
    EXPECT_EQ(model->mCurrentDeviceID(), "DEVB");
    EXPECT_EQ(model->manualButtonFocus(), 0);
    EXPECT_EQ(interface->mainController()->mSelectedProductTextField()->stringValue(), "B/1");
    // Model C had one manual and B__1 has two, so button 1 goes from empty to filled.
    EXPECT_EQ(button(0).mManualButtonString(), "STR7-en");
    EXPECT_EQ(button(1).mManualButtonString(), "STR8-en");
    EXPECT_FALSE(button(2).mManualButtonString());
    EXPECT_FALSE(button(0).mIsHighlighted());
    EXPECT_EQ(window().findView<CManualDescriptionView>("description")->mManualButtonType(), "netg");
    // The driver name is stored, not the displayed B/1.
    EXPECT_EQ(BooklampSettings::shared()->userDefaults().string(CModelInfoManager::productLaunchHistoryKey), "B__1");
    EXPECT_EQ(counters().get("OtherLaunchCount"), platform::Value(1));

    // The model that is current already, chosen as the sheet opens: it closes, nothing is counted.
    ASSERT_TRUE(UserEvents::click(window(), "selectProduct"));
    // B/1 is row 1, so the opened sheet follows the model just chosen.
    EXPECT_EQ(table->selectedRow(), 1);
    ASSERT_TRUE(UserEvents::click(sheet(), "ok"));
    EXPECT_FALSE(window().attachedSheet());
    EXPECT_EQ(counters().get("OtherLaunchCount"), platform::Value(1));

    // The next start shows the chosen model.
    launch();
    // Comes from the stored history; the first start, without one, took C.
    EXPECT_EQ(CModelInfoManager::sharedManager()->mCurrentDriverName(), "B__1");
}

TEST_F(BooklampWindows, TextsTooWideAreDrawnSmaller)
{
    // The sandbox measures one em per character: 20 characters fit 497 points at 24.
    std::string model(20, 'M');
    // At the start size of 35 the name would need 700 points; 497 / 20 is 24.85, so 24.
    sandbox.addManual(model, "opeg", "EN", "DEV");
    auto strings = BooklampSandbox::defaultStrings();
    // At 22 this caption would take 660 points; 255 / 30 is 8.5, hence 8.
    strings["STR5"]["EN"] = std::string(30, 'c');
    sandbox.writeLocalize(strings);
    launch();
    EXPECT_EQ(interface->mainController()->mSelectedProductTextField()->font(), platform::ui::Font::named("Arial", 24));
    // A caption of 30 characters within 300 - 45 points: the largest whole size that fits is 8.
    auto drawn = button(0).drawRect();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().text, std::string(30, 'c'));
    EXPECT_EQ(drawn.back().font, platform::ui::Font::system(8));
}

TEST_F(BooklampWindows, ClosingTheMainWindowOrQuittingEndsTheApplication)
{
    sandbox.addManual("A", "opeg", "EN", "DEVA");
    launch();
    // Quitting with the sheet open shows that the sheet is detached and hidden as well, not left
    // behind.
    ASSERT_TRUE(UserEvents::click(window(), "selectProduct"));
    ASSERT_TRUE(window().attachedSheet());
    ASSERT_TRUE(UserEvents::chooseMenuItem(*Application::shared().mainMenu(), {"Booklamp", "Quit Booklamp"}));
    EXPECT_FALSE(window().attachedSheet());
    EXPECT_FALSE(sheet().isVisible());
    EXPECT_TRUE(Application::shared().isTerminated());

    launch();
    EXPECT_FALSE(Application::shared().isTerminated());
    ASSERT_TRUE(UserEvents::clickCloseButton(window()));
    EXPECT_TRUE(Application::shared().isTerminated());
}

TEST_F(BooklampWindows, NoInstalledManualShowsTheAlertAndEnds)
{
    // With an empty tree the interface still loads; the alert and the end come from the main
    // controller's constructor.
    launch();
    EXPECT_EQ(sandbox.alerts(), std::vector<std::string> {"STR14-en"});
    EXPECT_TRUE(Application::shared().isTerminated());
}

class BooklampWindowsInArabic : public BooklampWindows {
protected:
    BooklampWindowsInArabic() : BooklampWindows("AR") { }
};

TEST_F(BooklampWindowsInArabic, ImagesAreMirroredButNotCaptions)
{
    sandbox.addManual("A", "opeg", "AR", "DEVA");
    launch();
    auto drawn = button(0).drawRect();
    // Button 0 has the focus from the start, hence the on image between off image and caption.
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_TRUE(drawn[0].mirrored);
    EXPECT_EQ(drawn[2].kind, BLDrawOperation::Kind::Text);
    EXPECT_FALSE(drawn[2].mirrored);
    // The text begins at 0 and leaves its 45 free points on the right.
    EXPECT_EQ(drawn[2].rect.x, 0);
    auto background = window().findView<CBackgroundView>("background")->drawRect();
    ASSERT_EQ(background.size(), 2u);
    EXPECT_TRUE(background[1].mirrored);
    EXPECT_EQ(background[1].rect.y, 488);
}

} // namespace
} // namespace booklamp_test

namespace booklamp_test {
namespace {

// The standard items take the bundle's translation (or their key when it has none); others keep theirs.
TEST(BooklampAppDelegate, LocalizesTheStandardItemsOfTheApplicationMenu)
{
    auto bundle = platform::Bundle::open(std::filesystem::path(SUITE_SOURCE_DIR) / "manuals/app/tests/data/MenuStrings.app");
    ASSERT_TRUE(bundle) << bundle.error();
    // Main bundle, preferred languages and Application are shared by the whole process; with no
    // fixture here, the test resets them itself at the end.
    platform::Bundle::setMain(*bundle);
    platform::Bundle::setPreferredLanguages(std::vector<std::string> {"en"});
    platform::testing::FreshShared<platform::ui::Application>::renew();

    auto menu = std::make_shared<platform::ui::Menu>("Main Menu");
    auto appMenu = std::make_shared<platform::ui::Menu>("Booklamp");
    for (const char* title : {"About Booklamp", "Services", "Hide Booklamp", "Quit Booklamp"})
        appMenu->addItem(title);
    menu->addItem("Booklamp")->setSubmenu(appMenu);
    Application::shared().setMainMenu(menu);

    BooklampAppDelegate delegate;
    // The menu has to be installed before this call, which works on the application's main menu.
    delegate.applicationWillFinishLaunching(Application::shared());
    std::vector<std::string> titles;
    for (const auto& item : appMenu->items())
        titles.push_back(item->title());
    EXPECT_EQ(titles, (std::vector<std::string> {"Info", "Services", "Hide Booklamp", "Beenden"}));

    platform::testing::FreshShared<platform::ui::Application>::end();
    platform::Bundle::setPreferredLanguages(std::nullopt);
    platform::Bundle::setMain(nullptr);
}

// The program itself over a generated tree, headless: it prints its main window and ends.
TEST(BooklampProgram, PrintsItsMainWindowAndEnds)
{
    BooklampSandbox sandbox;
    sandbox.addManual("M100", "opeg", "EN", "DEV100");
    std::string program = std::string(SUITE_BUNDLE_DIR) + "/Booklamp.app/Contents/MacOS/Booklamp";
    // Both variables point at the sandbox, so the process works on the generated tree and home
    // instead of the user's. Stderr joins the output and shows up in a failure message.
    std::string command = "SUITE_SYSTEM_ROOT='" + sandbox.root().string() + "' HOME='" + sandbox.root().string()
        + "' '" + program + "' --dump 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string output;
    char buffer[4096];
    // fread returns 0 at the end of the output, that is when the program has closed it; only then
    // is pclose() called.
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    // The value is a wait status: 0 means a normal exit with code 0.
    EXPECT_EQ(pclose(pipe), 0) << output;
    // Frames and texts are matched as printed, so moving these two views in the layout means
    // changing the strings here.
    EXPECT_NE(output.find("TextField #productName frame=(20, 480, 497, 44) text=\"M100\""), std::string::npos) << output;
    EXPECT_NE(output.find("CFirstButtonView #button0 frame=(20, 360, 300, 56) pointingHand caption=\"Start Here\""),
        std::string::npos) << output;
}

} // namespace
} // namespace booklamp_test
