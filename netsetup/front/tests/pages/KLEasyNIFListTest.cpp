// The device-list model's threads: the Wi-Fi frequency question that blocks the cableless thread,
// the cableless progress that moves the page flow, and the facade calls made outside the list's lock
// while the facade's threads report into it.
#include <netsetup/front/KLEasyNIFList.h>

#include "ScriptedFacade.h"

#include <platform/core/NotificationCenter.h>

#include <gtest/gtest.h>

#include <future>
#include <thread>

using platform::Value;

namespace {

struct FrequencyCase {
    const char* name;
    // What the main thread does once the question is asked.
    std::function<void(std::unique_ptr<ScriptedNIFList>&)> answer;
    int expected;
    bool completedPosted;
};

} // namespace

TEST(KLEasyNIFListFrequencyQuestion, TheWaitingThreadReadsTheAnswerOrTheModelsRelease)
{
    const FrequencyCase cases[] = {
        {"accepted", [](auto& list) { list->ChangeWiFiFrequency(false); }, 0, true},
        {"cancelled", [](auto& list) { list->ChangeWiFiFrequency(true); }, -1, true},
        // The model goes while the cableless thread still waits: the thread reads -1 and leaves
        // before the model is gone (the destructor waits for it).
        {"model released", [](auto& list) { list.reset(); }, -1, false},
    };
    MainLoopPump pump;
    RecordingWispel wispel;
    for (const FrequencyCase& row : cases) {
        SCOPED_TRACE(row.name);
        auto list = std::make_unique<ScriptedNIFList>(wispel);
        std::vector<std::string> posted;
        std::vector<platform::ObserverToken> tokens;
        for (const char* name : {KLChangeWiFiFrequencyRequestNotification, KLChangeWiFiFrequencyCompletedNotification})
            tokens.push_back(platform::NotificationCenter::defaultCenter().addObserver(
                name, list->NotificationObject(), [&](const platform::Notification& note) { posted.push_back(note.name); }));

        std::atomic<bool> returned{false};
        int answer = 99;
        std::thread cableless([&] {
            list->OnCablelessSetupAlert(Value::dictionary({{PROPKEY_Result, Value::integer(1)}}), answer);
            returned = true;
        });
        ASSERT_TRUE(pump.until([&] { return !posted.empty(); }));
        EXPECT_EQ(posted.front(), KLChangeWiFiFrequencyRequestNotification);
        EXPECT_FALSE(returned.load());
        row.answer(list);
        cableless.join();
        EXPECT_EQ(answer, row.expected);
        platform::RunLoop::main().runUntilIdle();
        EXPECT_EQ(posted.size(), row.completedPosted ? 2u : 1u);
        if (row.completedPosted) {
            EXPECT_EQ(posted.back(), KLChangeWiFiFrequencyCompletedNotification);
        }
        for (auto& token : tokens)
            platform::NotificationCenter::defaultCenter().removeObserver(token);
    }
}

TEST(KLEasyNIFListFrequencyQuestion, OtherAlertsAreAnsweredAtOnceWithoutAQuestion)
{
    MainLoopPump pump;
    RecordingWispel wispel;
    ScriptedNIFList list(wispel);
    int asked = 0;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        KLChangeWiFiFrequencyRequestNotification, list.NotificationObject(), [&](const platform::Notification&) { ++asked; });
    for (const Value& info : {Value::dictionary({{PROPKEY_Result, Value::integer(2)}}), Value::dictionary(),
                              Value::dictionary({{PROPKEY_Result, Value::integer(0)}})}) {
        int answer = 99;
        EXPECT_TRUE(list.OnCablelessSetupAlert(info, answer));
        EXPECT_EQ(answer, 0);
    }
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(asked, 0);
    platform::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST(KLEasyNIFListCablelessProgress, EachMovingStepMovesTheFlowOnceAndInOrder)
{
    struct Case {
        const char* name;
        std::vector<int> reported;
        // The "Step" of each move the flow is asked for, in order.
        std::vector<int> moves;
    };
    const Case cases[] = {
        {"every step", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {2, 5, 9}},
        // The computer joined the printer's network before the opening time was over.
        {"no end of the opening", {0, 1, 3, 4, 5, 6, 7, 8, 9}, {2, 5, 9}},
        {"the opening timer's step after the printer was found", {0, 1, 3, 4, 5, 2, 6, 9}, {2, 5, 9}},
        {"a failed run", {0, 1, 2, 3, 4}, {2}},
        {"a new run starts over", {0, 1, 2, 3, 4, 5, 0, 1, 3, 4, 5}, {2, 5, 2, 5}},
    };
    MainLoopPump pump;
    RecordingWispel wispel;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ScriptedNIFList list(wispel);
        std::vector<int> moves;
        auto token = platform::NotificationCenter::defaultCenter().addObserver(
            KLNextViewAutoChangeNotification, list.NotificationObject(), [&](const platform::Notification& note) {
                moves.push_back(static_cast<int>(note.userInfo.get(PROPKEY_Step).toInteger(-1)));
            });
        // The reports come on the cableless thread, and the run's end after them.
        std::thread cableless([&] {
            for (int step : row.reported)
                list.OnCablelessSetupProgressWithInfoProperty(Value::dictionary({{PROPKEY_Step, Value::integer(step)}}));
            const int result = row.reported.back() == 9 ? 0 : 16;
            list.OnExecuteCablelessSetupWithNIFInfoProperty(nullptr, Value::dictionary({{PROPKEY_Result, Value::integer(result)}}));
        });
        cableless.join();
        platform::RunLoop::main().runUntilIdle();
        EXPECT_EQ(moves, row.moves);
        platform::NotificationCenter::defaultCenter().removeObserver(token);
    }
}

TEST(KLEasyNIFListLocks, TheFacadeIsCalledWithoutTheListsLock)
{
    // While the facade selects a device or forgets them all, its probe thread may report a device,
    // which takes the list's lock. Holding that lock across the call would leave both waiting.
    struct Case {
        const char* name;
        std::function<void(ScriptedNIFList&)> call;
    };
    const Case cases[] = {
        {"SetSelectionAtIndex", [](ScriptedNIFList& list) { EXPECT_TRUE(list.SetSelectionAtIndex(0)); }},
        {"ClearList", [](ScriptedNIFList& list) { list.ClearList(); }},
    };
    MainLoopPump pump;
    RecordingWispel wispel;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ScriptedNIFList list(wispel);
        ASSERT_EQ(list.Startup(Value::dictionary()), 0);
        auto first = probedRecord("001122334455", "192.168.0.10", "NV 10");
        auto second = probedRecord("00AABBCCDDEE", "192.168.0.11", "NV 11");
        Value info = Value::dictionary({{PROPKEY_NIFInfoObject, "001122334455"}, {PROPKEY_ConnectType, Value::integer(1)}});
        list.OnProbeWithNIFInfoProperty(first.get(), info);
        ASSERT_EQ(list.Total(), 1u);

        bool reported = false;
        list.facade()->duringCall = [&] {
            auto report = std::async(std::launch::async, [&] {
                Value other = Value::dictionary({{PROPKEY_NIFInfoObject, "00AABBCCDDEE"}, {PROPKEY_ConnectType, Value::integer(1)}});
                return list.OnProbeWithNIFInfoProperty(second.get(), other);
            });
            // Ready at once when the list's lock is free; a held lock would keep it waiting.
            reported = report.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
        };
        row.call(list);
        EXPECT_TRUE(reported);
        list.facade()->duringCall = nullptr;
        EXPECT_EQ(list.FindNIFIndexWithMACAddress("00AABBCCDDEE"), static_cast<int>(list.Total()) - 1);
    }
}

TEST(KLEasyNIFListLocks, SelectionTellsTheFacadeOnlyForAnEntryInTheList)
{
    MainLoopPump pump;
    RecordingWispel wispel;
    ScriptedNIFList list(wispel);
    ASSERT_EQ(list.Startup(Value::dictionary()), 0);
    auto record = probedRecord("001122334455", "192.168.0.10", "NV 10");
    list.OnProbeWithNIFInfoProperty(record.get(), Value::dictionary({{PROPKEY_NIFInfoObject, "001122334455"}}));
    const std::pair<int, int> cases[] = {{0, 0}, {-1, -1}, {1, -1}, {7, -1}};
    for (const auto& [index, selected] : cases) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(list.SetSelectionAtIndex(index));
        EXPECT_EQ(list.SelectionIndex(), selected);
    }
    EXPECT_EQ(list.facade()->targets, std::vector<std::string>{"001122334455"});
    list.ClearList();
    EXPECT_EQ(list.facade()->removals, 1);
    EXPECT_FALSE(list.HasSelection());
    EXPECT_TRUE(list.IsEmpty());
}

TEST(KLEasyNIFListMerge, ProbeReportsMergeIntoOneEntryPerDevice)
{
    // Each report: MAC, address, unicast, supported version. The list after all of them:
    // "MAC item-ID unicast address", and the assistant's "DeviceList" MACs.
    struct Report {
        const char* mac;
        const char* address;
        bool unicast;
        bool supported;
    };
    struct Case {
        const char* name;
        std::vector<Report> reports;
        std::vector<std::string> entries;
        std::vector<std::string> deviceList;
    };
    const Case cases[] = {
        {"broadcast, then unicast replaces once keeping its ID",
         {{"001122334455", "192.168.0.10", false, true}, {"00AABBCCDDEE", "192.168.0.11", true, true},
          {"001122334455", "192.168.0.10", true, true}, {"001122334455", "192.168.0.99", true, true}},
         {"001122334455 1 true 192.168.0.10", "00AABBCCDDEE 2 true 192.168.0.11"},
         {"001122334455", "00AABBCCDDEE"}},
        {"a repeated broadcast changes nothing",
         {{"001122334455", "", false, true}, {"001122334455", "", false, true}},
         {"001122334455 1 false "},
         {}},
        {"no MAC address or an unsupported version never appears",
         {{"", "192.168.0.10", true, true}, {"001122334455", "192.168.0.11", true, false}},
         {},
         {}},
        {"an address part above 255 is listed but not handed on",
         {{"001122334455", "10.0.0.256", true, true}, {"00AABBCCDDEE", "10.0.0.255", true, true}},
         {"001122334455 1 true 10.0.0.256", "00AABBCCDDEE 2 true 10.0.0.255"},
         {"00AABBCCDDEE"}},
    };
    MainLoopPump pump;
    RecordingWispel wispel;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ScriptedNIFList list(wispel);
        for (const Report& report : row.reports) {
            auto record = probedRecord(report.mac, report.address, "NV");
            record->SetLANConnected(report.unicast);
            record->SetVersionSupported(report.supported);
            list.OnProbeWithNIFInfoProperty(record.get(), Value::dictionary({{PROPKEY_NIFInfoObject, report.mac},
                                                                             {PROPKEY_ConnectType, Value::integer(1)}}));
        }
        std::vector<std::string> entries;
        Value contents = list.Contents();
        for (std::size_t index = 0; index < contents.size(); ++index) {
            Value entry = contents.at(index);
            entries.push_back(entry.get(PROPKEY_MACAddress).toString() + " " +
                              std::to_string(entry.get(PROPKEY_NIFListItemID).toInteger(0)) + " " +
                              (entry.get(PROPKEY_IsUnicast).toBoolean(false) ? "true" : "false") + " " +
                              entry.get(PROPKEY_IPAddress).toString());
            EXPECT_EQ(list.FindNIFIndexWithMACAddress(entry.get(PROPKEY_MACAddress).toString()), static_cast<int>(index));
        }
        EXPECT_EQ(entries, row.entries);
        std::vector<std::string> handedOn;
        Value deviceList = list.OnProbeMakeList_ForProbeTimer();
        for (std::size_t index = 0; index < deviceList.size(); ++index)
            handedOn.push_back(deviceList.at(index).get(PROPKEY_MACAddress).toString());
        EXPECT_EQ(handedOn, row.deviceList);
        EXPECT_EQ(list.FindNIFIndexWithMACAddress("0011223344"), -1);
    }
}

// The page after a successful run starts a new search, which frees the run's record: the last
// step's page change waits until the record has been read, then comes before the completion.
TEST(KLEasyNIFListCableless, TheLastStepsPageFollowsTheRunsRecordAndPrecedesItsCompletion)
{
    MainLoopPump pump;
    RecordingWispel wispel;
    ScriptedNIFList list(wispel);
    std::vector<std::string> posted;
    std::vector<platform::ObserverToken> tokens;
    for (const char* name : {KLNextViewAutoChangeNotification, KLCablelessSetupCompletedNotification})
        tokens.push_back(platform::NotificationCenter::defaultCenter().addObserver(
            name, list.NotificationObject(), [&](const platform::Notification& note) {
                posted.push_back(note.name + ":" + std::to_string(note.userInfo.get(PROPKEY_Step).toInteger(-1)));
            }));
    auto step = [&](int value) { list.OnCablelessSetupProgressWithInfoProperty(Value::dictionary({{PROPKEY_Step, Value::integer(value)}})); };
    step(2);
    step(5);
    step(9);
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(posted, (std::vector<std::string>{std::string(KLNextViewAutoChangeNotification) + ":2",
                                                std::string(KLNextViewAutoChangeNotification) + ":5"}));

    auto record = probedRecord("00:11:22:33:44:55", "192.168.0.20", "Model-A");
    list.OnExecuteCablelessSetupWithNIFInfoProperty(record.get(), Value::dictionary({{PROPKEY_Result, Value::integer(0)}}));
    record.reset();
    platform::RunLoop::main().runUntilIdle();
    ASSERT_EQ(posted.size(), 4u);
    EXPECT_EQ(posted[2], std::string(KLNextViewAutoChangeNotification) + ":9");
    EXPECT_EQ(posted[3], std::string(KLCablelessSetupCompletedNotification) + ":-1");

    // A run that failed has no last step: its completion comes alone.
    list.OnExecuteCablelessSetupWithNIFInfoProperty(nullptr, Value::dictionary({{PROPKEY_Result, Value::integer(16)}}));
    platform::RunLoop::main().runUntilIdle();
    ASSERT_EQ(posted.size(), 5u);
    EXPECT_EQ(posted[4], std::string(KLCablelessSetupCompletedNotification) + ":-1");
    for (auto& token : tokens)
        platform::NotificationCenter::defaultCenter().removeObserver(token);
}
