// Whole Easy runs of a CIJ WW model on the shipped sequence definitions, driven as the front drives
// them: each page's device command on a dummy printer, then next (or back), until an end page.
// The printers are made by hand, as the search lists them, so no search goes onto the network.
#include <testing/netsetup/FacadeTestSupport.h>

#include <netsetup/managers/CESSequence.h>

namespace {

struct Topology {
    unsigned int supported; // bits of "KLPC.00_0008.SupportTopology": 0x01 wired, 0x04 wireless
    unsigned int current;
};

void setNumber(CKLHBKNIFInfo& record, const char* path, unsigned int value)
{
    CKLVariant number;
    number.Set(value);
    record.SetPropertyValue(path, number);
}

struct EasyRun {
    explicit EasyRun(uint32_t connectionMode)
    {
        param = paramsFor(root, &listener, connectionMode);
        param.appMode = 0;
        param.productType = 0;
        param.destinationCode = "WW";
        started = startFacade(facade, param, listener);
    }
    ~EasyRun() { facade.StopCommand(); }

    CKLHBKNIFInfo* addPrinter(const char* mac, const char* family, Topology topology)
    {
        // A printer with shared storage (0x10).
        CKLHBKNIFInfo* record = facade.CreateDummyNIFInfo(mac, family, "1A", "Model", 0x11);
        if (!record)
            return nullptr;
        setNumber(*record, "KLPC.00_0008.SupportTopology", topology.supported);
        setNumber(*record, "KLPC.00_0008.SupportTopologyType2", 1);
        setNumber(*record, "KLPC.00_0008.CurrentTopology", topology.current);
        for (int command = 0; command < KLECM_COMMAND_COUNT; ++command)
            setNumber(*record, ("DebugMode.Dummy.CommandSleep." + std::to_string(command)).c_str(), 0);
        return record;
    }

    // Runs a device command and waits on the virtual clock until its slot holds a result.
    _KLHBK_RESULT command(_TARGETNIF_COMMAND slot, const std::function<_KLHBK_RESULT()>& start)
    {
        if (_KLHBK_RESULT begun = start(); begun != KLHBK_RESULT_SUCCESS)
            return begun;
        CKLHBKNIFInfo* target = facade.GetTargetNIFInfo();
        if (!target)
            return KLHBK_RESULT_NO_DEVICE;
        advanceUntil(clock.clock(), [&] {
            _KLHBK_RESULT status = target->GetCommandStatus(slot);
            return status != KLHBK_RESULT_RUNNING && status != KLHBK_RESULT_NOT_RUN;
        });
        return target->GetCommandStatus(slot);
    }

    // What the front does on the page before it asks for the next one; a failed command is
    // recorded as the pages do (a failed setup), and the sequence leads to the failed page.
    void workOn(int page)
    {
        _KLHBK_RESULT result = KLHBK_RESULT_SUCCESS;
        CKLString message;
        switch (page) {
        case 3: // the TCP/IP page: a fixed address (the dummy printer is never reached over it)
            EXPECT_EQ(facade.SetSetupValue("KLPC.00_0010.IPAddress", "192.0.2.10", message), KLHBK_RESULT_SUCCESS);
            break;
        case 4: // the storage page
            EXPECT_EQ(facade.SetSetupValue("KLPC.05_0013.ShaerdStorageNum.0.AccessAttribute", "1", message),
                      KLHBK_RESULT_SUCCESS);
            break;
        case 5:
        case 13: // the password check, then the settings
            result = command(TARGETNIF_COMMAND_CHECK_PASSWORD,
                             [&] { return facade.CheckPassword(KLHBK_USE_CONNECT_AUTO, ""); });
            if (result == KLHBK_RESULT_SUCCESS)
                result = command(TARGETNIF_COMMAND_SET_DETAIL,
                                 [&] { return facade.SetDetail(KLHBK_USE_CONNECT_AUTO, "", ""); });
            break;
        case 6:
        case 14:
            result = command(TARGETNIF_COMMAND_REBOOT_POLLING,
                             [&] { return facade.RebootPolling(KLHBK_USE_CONNECT_AUTO); });
            break;
        case 7:
            facade.GetAppSequenceManager()->SetDriverSettingsResult(0);
            break;
        default:
            break;
        }
        if (result != KLHBK_RESULT_SUCCESS)
            facade.SetFailedSetup(static_cast<_KLHBK_RESULT>(1));
    }

    // The search page: the one printer found is selected and its detail asked for.
    _KLHBK_RESULT searchAndGetDetail(const char* mac)
    {
        if (!facade.GetAppSequenceManager()->IsPrinterFoundForGetDetail())
            return KLHBK_RESULT_NO_DEVICE;
        facade.SetTargetNIFInfo(mac);
        _KLHBK_RESULT detail =
            command(TARGETNIF_COMMAND_GET_DETAIL, [&] { return facade.GetDetail(KLHBK_USE_CONNECT_AUTO); });
        if (detail != KLHBK_RESULT_SUCCESS)
            facade.SetFailedSetup(static_cast<_KLHBK_RESULT>(1));
        return detail;
    }

    // Next from page to page until an end page, collecting the pages shown.
    std::vector<int> walkToTheEnd(std::vector<int> pages)
    {
        for (int step = 0; step < 20 && pages.back() != 8 && pages.back() != 9 && pages.back() > 0; ++step) {
            workOn(pages.back());
            pages.push_back(facade.DoNextPage());
        }
        return pages;
    }

    platform::ScopedVirtualClock clock;
    SandboxRoot root;
    RecordingListener listener;
    CKLHBK facade;
    KLHBK_InitializeParam param;
    int started = -1;
};

} // namespace

TEST(HBKSequenceRuns, EasyWiredRunWalksThePagesOfTheFrontToComplete)
{
    EasyRun run(3);
    ASSERT_EQ(run.started, 0);
    ASSERT_NE(run.addPrinter("00:00:00:00:80:01", "MultipleLAN", {0x05, 0x01}), nullptr);
    EXPECT_EQ(run.facade.GetCurrentPageID(), 1);
    ASSERT_EQ(run.searchAndGetDetail("00:00:00:00:80:01"), KLHBK_RESULT_SUCCESS);
    std::vector<int> pages = {1, run.facade.DoNextPage()};
    // Back from the first network page leads to the printer list, and next again to the same page.
    const int firstNetworkPage = pages.back();
    EXPECT_EQ(run.facade.DoBackPage(), 2);
    EXPECT_EQ(run.facade.DoNextPage(), firstNetworkPage);
    pages = run.walkToTheEnd(pages);
    EXPECT_EQ(pages, (std::vector<int>{1, 3, 4, 13, 14, 7, 8}));
    EXPECT_TRUE(run.facade.GetAppSequenceManager()->GetCompleteButtonStatus());
}

TEST(HBKSequenceRuns, EasyWirelessRunsWalkThePagesOfTheFrontToComplete)
{
    // A printer already on the wireless network: straight to the network pages.
    {
        EasyRun run(2);
        ASSERT_EQ(run.started, 0);
        ASSERT_NE(run.addPrinter("00:00:00:00:80:02", "MultipleLAN", {0x05, 0x04}), nullptr);
        ASSERT_EQ(run.searchAndGetDetail("00:00:00:00:80:02"), KLHBK_RESULT_SUCCESS);
        EXPECT_EQ(run.walkToTheEnd({1, run.facade.DoNextPage()}), (std::vector<int>{1, 3, 4, 13, 14, 7, 8}));
    }
    // A printer on USB with usable Wi-Fi values: the connection is sent first, then the network pages.
    EasyRun run(2);
    ASSERT_EQ(run.started, 0);
    CKLHBKNIFInfo* printer = run.addPrinter("00:00:00:00:80:04", "MultipleLAN", {0x05, 0x00});
    ASSERT_NE(printer, nullptr);
    printer->SetUSBConnected(true);
    ASSERT_EQ(run.searchAndGetDetail("00:00:00:00:80:04"), KLHBK_RESULT_SUCCESS);
    CKLString message;
    ASSERT_EQ(run.facade.SetSetupValue("KLPC.00_0094.SSID", "HomeNet", message), KLHBK_RESULT_SUCCESS);
    ASSERT_EQ(run.facade.SetSetupValue("KLPC.00_0064.SecurityMode", "4", message), KLHBK_RESULT_SUCCESS);
    ASSERT_EQ(run.facade.SetSetupValue("KLPC.00_0065.Password", "pass-phrase", message), KLHBK_RESULT_SUCCESS);
    run.facade.GetAppSequenceManager()->SetSSIDAutoSetupMode(1);
    std::vector<int> pages = {1, run.facade.DoNextPage()};
    EXPECT_EQ(run.facade.GetAppSequenceManager()->GetSetupCategory() & 0x0B, 0x0Bu); // switch, Wi-Fi, WPA
    EXPECT_EQ(run.walkToTheEnd(pages), (std::vector<int>{1, 5, 6, 3, 4, 13, 14, 7, 8}));
}

TEST(HBKSequenceRuns, AFailingGetDetailLandsOnTheFailedPageWithTheSearchCategory)
{
    EasyRun run(3);
    ASSERT_EQ(run.started, 0);
    CKLHBKNIFInfo* printer = run.addPrinter("00:00:00:00:80:03", "MultipleLAN", {0x05, 0x01});
    ASSERT_NE(printer, nullptr);
    setNumber(*printer, "DebugMode.Dummy.CommandResult.GetDetail.1", 6);
    const int category = run.facade.GetCategolyID();
    EXPECT_NE(run.searchAndGetDetail("00:00:00:00:80:03"), KLHBK_RESULT_SUCCESS);
    EXPECT_EQ(run.facade.DoNextPage(), 9);
    EXPECT_EQ(run.facade.GetCategolyID(), category);
    EXPECT_TRUE(run.facade.GetAppSequenceManager()->IsNeedGetDetailRetry());
    // Set up again starts the search anew.
    EXPECT_EQ(run.facade.DoSetupAgainPage(), 1);
}
