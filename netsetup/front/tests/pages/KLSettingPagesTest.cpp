// The setting pages' writes on "next": what they write, in which order, and a write the facade
// refuses keeping the page instead of counting as done.
#include <netsetup/front/KLBaseViewController.h>

#include "ScriptedFacade.h"

#include <gtest/gtest.h>

using platform::Value;

namespace {

struct WriteCase {
    const char* name;
    const char* page;
    std::map<std::string, std::string> current; // the printer's values
    std::map<std::string, std::string> setup;   // pending setup values
    Value answer;                               // the assistant's answer (TaskState 4 added)
    std::set<std::string> refused;
    std::vector<std::string> writes;
    int expected;
};

constexpr const char* kAttribute = "KLPC.05_0013.ShaerdStorageNum.0.AccessAttribute";
constexpr const char* kSharing = "KLPC.00_0040_41.EnableMSNetwork";

} // namespace

TEST(KLSettingPages, AWriteTheFacadeRefusesKeepsThePage)
{
    const std::string attribute = kAttribute, sharing = kSharing;
    const std::map<std::string, std::string> automatic = {{"KLPC.00_0010.NICAutoIP", "4"}};
    const Value fixed = Value::dictionary({{"AutoIP", "false"}, {"IPAddress", "192.168.0.9"},
                                          {"SubnetMask", "255.255.255.0"}, {"Gateway", "192.168.0.1"}});
    const WriteCase cases[] = {
        {"storage changed", "KLStrageAttributeViewController", {}, {{attribute, "0"}},
         Value::dictionary({{"StorageAttribute", "1"}}), {}, {sharing + "=1", attribute + "=1"}, 0},
        {"storage unchanged", "KLStrageAttributeViewController", {}, {{attribute, "1"}},
         Value::dictionary({{"StorageAttribute", "1"}}), {}, {}, 0},
        {"storage sharing refused", "KLStrageAttributeViewController", {}, {{attribute, "0"}},
         Value::dictionary({{"StorageAttribute", "1"}}), {sharing}, {sharing + "=1"}, -1},
        {"storage attribute refused", "KLStrageAttributeViewController", {}, {{attribute, "1"}},
         Value::dictionary({{"StorageAttribute", "0"}}), {attribute}, {sharing + "=1", attribute + "=0"}, -1},
        {"fixed address written", "KLTCPIPViewController", automatic, {}, fixed, {},
         {"KLPC.00_0010.NICAutoIP=32768", "KLPC.00_0010.IPAddress=192.168.0.9", "KLPC.00_0010.SubnetMask=255.255.255.0",
          "KLPC.00_0010.Gateway=192.168.0.1"},
         0},
        {"fixed address refused", "KLTCPIPViewController", automatic, {}, fixed, {"KLPC.00_0010.IPAddress"},
         {"KLPC.00_0010.NICAutoIP=32768", "KLPC.00_0010.IPAddress=192.168.0.9"}, -1},
    };
    MainLoopPump pump;
    RecordingWispel wispel;
    for (const WriteCase& row : cases) {
        SCOPED_TRACE(row.name);
        ScriptedNIFList list(wispel);
        ASSERT_EQ(list.Startup(Value::dictionary()), 0);
        list.facade()->current = row.current;
        list.facade()->setup = row.setup;
        list.facade()->refused = row.refused;
        auto page = KLBaseViewController::Create(row.page, list);
        ASSERT_TRUE(page);
        page->PrepareVisible();
        Value answer = row.answer.deepCopy();
        answer.set("TaskState", "4");
        page->messageFromApp(answer);
        std::string error;
        EXPECT_EQ(page->AcceptSettingValues(error), row.expected);
        EXPECT_EQ(list.facade()->writes, row.writes);
        EXPECT_EQ(page->GetPropertyValue("TaskResult").toString(), std::to_string(row.expected));
        // The facade's reason is handed on with the refusal.
        EXPECT_EQ(error.empty(), row.expected == 0) << error;
    }
}

TEST(KLSearchPages, ASearchTheFacadeRefusesEndsThePageInsteadOfWaitingOrRetryingForEver)
{
    // The search page would wait for a report that never comes; the list page would restart the
    // refused search at once, round after round.
    for (const char* pageName : {"KLProbeViewController", "KLNIFListViewController"}) {
        SCOPED_TRACE(pageName);
        MainLoopPump pump;
        RecordingWispel wispel;
        ScriptedNIFList list(wispel);
        ASSERT_EQ(list.Startup(Value::dictionary()), 0);
        list.facade()->probeResult = 2;
        auto page = KLBaseViewController::Create(pageName, list);
        int next = 0;
        auto token = platform::NotificationCenter::defaultCenter().addObserver(
            KLNextViewAutoChangeNotification, list.NotificationObject(), [&](const platform::Notification&) { ++next; });
        page->PrepareVisible();
        for (int pass = 0; pass < 200; ++pass) {
            platform::RunLoop::main().pumpOnce(platform::RunLoop::WaitMode::PollForEvents);
            pump.clock->advance(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(list.facade()->probes, 1);
        EXPECT_EQ(next, 1);
        int code = 0;
        std::string text;
        EXPECT_TRUE(wispel.getLastCode(code, text));
        EXPECT_EQ(code, -1);
        EXPECT_FALSE(list.IsProbing());
        platform::NotificationCenter::defaultCenter().removeObserver(token);
    }
}

TEST(KLSearchPages, TheSearchTimeOutEndsTheSearchPageOnce)
{
    // At 60 s the list timer fires with the time-out, and both reports reach the page.
    using namespace std::chrono_literals;
    MainLoopPump pump;
    RecordingWispel wispel;
    ScriptedNIFList list(wispel);
    ASSERT_EQ(list.Startup(Value::dictionary()), 0);
    list.facade()->probeResult = 0;
    auto page = KLBaseViewController::Create("KLProbeViewController", list);
    int next = 0;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        KLNextViewAutoChangeNotification, list.NotificationObject(), [&](const platform::Notification&) { ++next; });
    page->PrepareVisible();
    auto start = pump.clock->now();
    ASSERT_TRUE(pump.until([&] { return pump.clock->now() - start >= 59s; }));
    EXPECT_EQ(next, 0) << "no printer yet, but the search goes on";
    ASSERT_TRUE(pump.until([&] { return pump.clock->now() - start >= 70s; }));
    EXPECT_EQ(next, 1);
    int code = 0;
    std::string text;
    EXPECT_TRUE(wispel.getLastCode(code, text));
    EXPECT_EQ(code, -3001);
    EXPECT_FALSE(list.IsProbing());
    platform::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST(KLSettingPages, TheTCPIPPageOffersThePrintersValuesAgainAfterAResetFromAnySender)
{
    struct Case {
        const char* name;
        bool withObject; // posted with the model as its object, or with none
    };
    const Case cases[] = {{"posted by the model", true}, {"posted with no object", false}};
    MainLoopPump pump;
    RecordingWispel wispel;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ScriptedNIFList list(wispel);
        ASSERT_EQ(list.Startup(Value::dictionary()), 0);
        list.facade()->current = {{"KLPC.00_0010.NICAutoIP", "32768"}, {"KLPC.00_0010.IPAddress", "192.168.0.5"}};
        list.facade()->setup = {{"KLPC.00_0010.NICAutoIP", "32768"}, {"KLPC.00_0010.IPAddress", "10.0.0.9"}};
        auto page = KLBaseViewController::Create("KLTCPIPViewController", list);
        ASSERT_TRUE(page);
        page->PrepareVisible();
        page->messageFromApp(Value::dictionary({{"TaskState", "4"}, {"RestoreTCPIPSetting", "true"}}));
        page->PrepareInvisible();
        page->PrepareVisible();
        ASSERT_EQ(page->GetPropertyValue("IPAddress").toString(), "10.0.0.9") << "the values typed before";
        page->PrepareInvisible();
        // A get detail succeeded meanwhile: the printer's own values count again.
        platform::NotificationCenter::defaultCenter().post(KLTCPIPSettingsResetNotification,
                                                           row.withObject ? list.NotificationObject() : Value());
        page->PrepareVisible();
        EXPECT_EQ(page->GetPropertyValue("RestoreTCPIPSetting").toString(), "false");
        EXPECT_EQ(page->GetPropertyValue("IPAddress").toString(), "192.168.0.5");
    }
}
