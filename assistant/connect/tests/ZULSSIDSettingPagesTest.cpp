// The SSID-setting pages: the menu of 2.4 GHz networks built from the bundle's repeated lists, the
// first list's time-out, where the password comes from, and the guess on the 5 GHz pages.
#include <testing/assistant/ConnectTestSupport.h>

#include <connect/ZULAPConfigSSIDSettingViewController.h>
#include <connect/ZULSSIDPasswordSheetController.h>

#include <platform/ui/Alert.h>
#include <platform/ui/UserEvents.h>

namespace {

using namespace connecttest;
using platform::ui::UserEvents;

// The defaults describe a secured 2.4 GHz network whose password is in the keychain, so each call
// names only what differs.
Value network(const char* name, bool security = true, bool password = true, bool is5GHz = false, bool direct = false)
{
    return Value::dictionary({ { "SSID", name }, { "HasSecurity", security }, { "HasPassword", password }, { "Is5GHz", is5GHz },
        { "IsDirectSSID", direct } });
}

// One reply stands for one complete scan; several of them imitate the bundle's repeated lists.
Value ssidReply(std::vector<Value> networks)
{
    auto list = Value::array();
    for (auto& item : networks)
        list.append(item);
    return reply(10008, 206, 2, 0, Value::dictionary({ { "SSIDList", list } }));
}

class ZULSSIDSettingPages : public ConnectUITest {
protected:
    void SetUp() override
    {
        ConnectUITest::SetUp();
        // The progress and password sheets attach to this window, so it is shown before any page.
        showMainWindow();
    }
    template <class Page> std::shared_ptr<Page> shown(unsigned sequence, std::vector<Value> replies)
    {
        // The scan request has no TaskState, while the stop message has the same type with
        // TaskState 1. Matching on the missing key keeps a stop from setting off the replies
        // again; it falls to the second rule. The keychain knows only Office, and the computer
        // itself is on Office-5G.
        script(Value::dictionary({ { "Rules", Value::array({ rule(match({ { "ConnectionType", "10008" }, { "TaskState", Value() } }), replies),
                                                   rule(match({}), {}, true) }) },
            { "Keychain", Value::dictionary({ { "Office", "stored" } }) },
            { "SSIDInfo", Value::dictionary({ { "SSID", "Office-5G" }, { "Is5GHz", true } }) } }));
        return shownPage<Page>(sequence);
    }
    std::vector<std::string> titles(ZULAPConfigSSIDSettingViewController& page) { return page.ssidPopUpButton()->itemTitles(); }
    std::string placeholder() { return ZULBaseViewController::localizedString("PLS_SSID", "ifs_input"); }
};

TEST_F(ZULSSIDSettingPages, MenuKeepsEveryNetworkSeenWithoutFiveGHzOrWiFiDirect)
{
    auto page = shown<ZULAPConfigSSIDSettingViewController>(32,
        { ssidReply({ network("Office"), network("Office-5G", true, true, true), network("DIRECT-ab", true, true, false, true),
              network("attic") }),
            ssidReply({ network("Cafe") }) });
    EXPECT_EQ(m_window->attachedSheet()->identifier(), "progressSheet");
    advance(0.015);
    // Of four networks the 5 GHz and the direct one are dropped. The rest are sorted without
    // regard to case: by character codes "Office" would come before "attic".
    EXPECT_EQ(titles(*page), (std::vector<std::string> { placeholder(), "attic", "Office" }));
    EXPECT_EQ(m_window->attachedSheet(), nullptr) << "the first list closes the progress sheet";
    // The placeholder is still selected, and it is no network.
    EXPECT_FALSE(page->canGoNext());
    advance(0.02);
    EXPECT_EQ(titles(*page), (std::vector<std::string> { placeholder(), "attic", "Cafe", "Office" }))
        << "a network seen once stays, even when later scans miss it";
    // Index 0 is the placeholder, so 3 is Office in the merged list.
    ASSERT_TRUE(UserEvents::select(*m_window, "ssids", 3));
    EXPECT_TRUE(page->canGoNext());
    EXPECT_EQ(page->selectedSSIDInfo()->ssid, "Office");
    EXPECT_TRUE(page->shouldGoNext()) << "the keychain holds its password";
    // Leaving the page copies name and password to the client and also ends the scan, which is why
    // the stop message is the last one sent.
    page->willGoNext();
    EXPECT_EQ(m_client->ssid, "Office");
    EXPECT_EQ(m_client->password, "stored");
    EXPECT_EQ(sent().back(), Value::dictionary({ { "ConnectionType", "10008" }, { "TaskID", "206" }, { "TaskState", "1" } }));
}

TEST_F(ZULSSIDSettingPages, NoListWithinFifteenSecondsStopsTheScan)
{
    auto page = shown<ZULAPConfigSSIDSettingViewController>(32, {});
    // 14.9 s and then 15.1 s bracket the time-out.
    advance(14.9);
    EXPECT_NE(m_window->attachedSheet(), nullptr);
    advance(0.2);
    EXPECT_EQ(m_window->attachedSheet(), nullptr);
    EXPECT_EQ(sent().back().get("TaskState"), Value("1"));
    // The page has let go of the client, so a late list no longer reaches it.
    EXPECT_EQ(m_client->delegate(), nullptr);
    // Not even the placeholder is there, because the menu is filled only when a list arrives.
    EXPECT_TRUE(titles(*page).empty());
    EXPECT_FALSE(page->canGoNext());
}

TEST_F(ZULSSIDSettingPages, PasswordFromTheNetworkKindTheUserOrNowhere)
{
    // The three networks take three ways: no security, secured without a stored password, and
    // marked as stored although the scripted keychain has only Office.
    auto page = shown<ZULAPConfigSSIDSettingViewController>(32,
        { ssidReply({ network("Open", false, false), network("Guest", true, false), network("Lost", true, true) }) });
    advance(0.015);
    page->ssidPopUpButton()->selectItemWithTitle("Open");
    // Selecting from code does not stand for a user's click, so the page is told of the choice by
    // hand.
    page->ssidDidSelect();
    EXPECT_TRUE(page->shouldGoNext()) << "an open network needs no password";

    page->ssidPopUpButton()->selectItemWithTitle("Lost");
    page->ssidDidSelect();
    EXPECT_FALSE(page->shouldGoNext()) << "a keychain without it keeps the page, with no message";
    EXPECT_TRUE(m_alerts.empty());

    page->ssidPopUpButton()->selectItemWithTitle("Guest");
    page->ssidDidSelect();
    // The page refuses at once and asks for the password in a sheet that is up once the run loop
    // has run. OK in that sheet finishes the page through the delegate, and the second
    // shouldGoNext then succeeds with the typed password.
    EXPECT_FALSE(page->shouldGoNext());
    platform::RunLoop::current().runUntilIdle();
    ASSERT_NE(m_window->attachedSheet(), nullptr);
    auto& sheet = *m_window->attachedSheet();
    EXPECT_FALSE(UserEvents::click(sheet, "ok")) << "OK starts disabled";
    // Six characters is no valid length, so OK stays disabled; typing again replaces the text and
    // does not add to it.
    ASSERT_TRUE(UserEvents::typeText(sheet, "password", "123456"));
    EXPECT_FALSE(UserEvents::click(sheet, "ok"));
    ASSERT_TRUE(UserEvents::typeText(sheet, "password", "12345678"));
    ASSERT_TRUE(UserEvents::click(sheet, "ok"));
    EXPECT_EQ(m_listener->finished, 1);
    EXPECT_TRUE(page->shouldGoNext());
    page->willGoNext();
    EXPECT_EQ(m_client->password, "12345678");
}

TEST(ZULSSIDPasswordSheet, ValidLengths)
{
    // Length 5 is valid on its own, then 8 up to 64. The rows test both sides of each limit, with
    // 6 and 7 in the gap between.
    const std::pair<std::size_t, bool> cases[] = { { 4, false }, { 5, true }, { 6, false }, { 7, false }, { 8, true }, { 64, true },
        { 65, false } };
    for (const auto& [length, valid] : cases)
        EXPECT_EQ(ZULSSIDPasswordSheetController::isValidPassword(std::string(length, 'x')), valid) << length;
}

TEST_F(ZULSSIDSettingPages, FiveGHzPageGuessesTheTwinOrEndsWithoutAnyNetwork)
{
    // The computer is on Office-5G, and the scan also lists Office, the same name without the
    // suffix, which becomes the guess.
    auto guessing = shown<ZULWAC5SSIDSettingViewController>(35, { ssidReply({ network("Office"), network("Office-5G", true, true, true) }) });
    EXPECT_EQ(caches().connectionType, 15u);
    advance(0.015);
    ASSERT_EQ(m_alerts.size(), 1u);
    EXPECT_NE(m_alerts[0].find("Office"), std::string::npos);
    EXPECT_EQ(guessing->selectedSSIDInfo()->ssid, "Office");
    EXPECT_TRUE(caches().isConjectureMode);
    EXPECT_FALSE(m_client->useSamePassword) << "the guess is not the computer's own network";
    EXPECT_EQ(m_listener->finished, 1);
    EXPECT_FALSE(guessing->canStashViewController());
    EXPECT_EQ(guessing->nextSequence(), 44u);

    // All the pages of this test report to one listener, so the count starts again before the
    // second page.
    m_listener->finished = 0;
    // After the 5 GHz network is dropped nothing is left to guess from, so the page finishes
    // without a choice and leads to 51 instead of 44.
    auto none = shown<ZULWAC5SSIDSettingViewController>(35, { ssidReply({ network("Office-5G", true, true, true) }) });
    advance(0.015);
    EXPECT_TRUE(none->isNoWiFi());
    EXPECT_EQ(m_listener->finished, 1);
    EXPECT_EQ(none->nextSequence(), 51u);

    auto usb = shown<ZULUSBWAC5SSIDSettingViewController>(36, { ssidReply({ network("Office-5G", true, true, true) }) });
    EXPECT_EQ(caches().connectionType, 16u);
    advance(0.015);
    EXPECT_EQ(usb->nextSequence(), 51u);
}

} // namespace
