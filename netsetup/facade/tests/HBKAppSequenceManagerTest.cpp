// The application sequence manager behind a started facade: the walk through a small definition
// (pages, phases, categories, what the procedures leave), failed loads that keep their code, the
// run's own setup values, the send-type bits, the automatic-SSID state and the start-option checks.
#include <testing/netsetup/FacadeTestSupport.h>

#include <netsetup/core/CKLFileStream.h>
#include <netsetup/managers/CESSequence.h>
#include <netsetup/modules/CKLProperty.h>

namespace {

// A file that cannot be opened gives an empty string and no error here, so a wrong test data path
// shows up later, when a facade is started on the empty definition or a text search in it fails.
std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string smallDefinition() { return readFile(WISPEL_FACADE_TEST_DATA "/sequence-pages.xml"); }

// Every definition file the choice can name.
const char* const kDefinitionFiles[] = {"klres305.dat", "klres306.dat", "klres307.dat", "klres308.dat",
                                        "klres309.dat", "klres311.dat", "klres312.dat", "klres313.dat",
                                        "klres314.dat", "klres315.dat", "klres316.dat", "klres320.dat"};

// A facade started on a sandbox whose definition files are all the small test definition.
struct SequenceRun {
    // The defaults give the plain Easy run: application mode 0, connection mode 3, product type 0
    // and destination "WW", which load klres306.dat. The constructor only prepares files and
    // parameters; the facade starts in start(), so a test can remove or rewrite a definition
    // between the two.
    explicit SequenceRun(uint32_t appMode = 0, uint32_t connectionMode = 3, int productType = 0,
                         const char* deviceInfo = nullptr)
    {
        // Filling every name lets a run start whichever file its modes choose, and all runs walk
        // the same pages. A test that wants a missing file has to remove it after this loop.
        for (const char* file : kDefinitionFiles)
            writeDefinition(file, smallDefinition());
        param = paramsFor(root, &listener, connectionMode);
        param.appMode = appMode;
        param.productType = productType;
        param.destinationCode = "WW";
        if (deviceInfo) {
            deviceInfoPath = (root.folder() / "klsconf.xml").string();
            std::ofstream(deviceInfoPath) << deviceInfo;
            // The parameter block keeps a bare pointer into deviceInfoPath, so that string is a
            // member and must not change once the pointer is taken. Copying a SequenceRun would
            // leave the copy's pointer aimed at the first object's string.
            param.deviceInfoFilePath = deviceInfoPath.c_str();
        }
    }
    // A second write to the same name truncates the file, so a test's own definition replaces the
    // small one. The manager reads its definition while starting, so a replacement has to be
    // written before start() to count.
    void writeDefinition(const char* file, const std::string& text)
    {
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // function returns. The Framework folder must already exist, because a file stream creates
        // no folders.
        std::ofstream(root.folder() / "Framework" / file) << text;
    }
    int start() { return startFacade(facade, param, listener); }
    CHBKAppSequenceManager& manager() { return *facade.GetAppSequenceManager(); }
    // A printer of the family made by hand, as the search would list it, selected as the target.
    CKLHBKNIFInfo* selectPrinter(const char* mac)
    {
        CKLHBKNIFInfo* record = facade.CreateDummyNIFInfo(mac, "WiredLAN", "1A", "Made", 0x11);
        // The answer of the selection is dropped and the record is returned either way, so a
        // non-null return means "made", not "selected". A test that cares about the selection asks
        // GetTargetNIFInfo, as the one with the family without a sequence does.
        if (record)
            facade.SetTargetNIFInfo(mac);
        return record;
    }

    // Members are built in this order and destroyed in reverse. The clock is virtual before the
    // facade exists and stays so until it is gone, and the facade is destroyed before the listener
    // and the sandbox folder it was given.
    platform::ScopedVirtualClock clock;
    SandboxRoot root;
    RecordingListener listener;
    CKLHBK facade;
    KLHBK_InitializeParam param;
    std::string deviceInfoPath;
};

// A pending setup value written without the format check, as a value the front left behind.
void setPending(CKLHBKNIFInfo& record, const char* path, const char* value)
{
    // The true argument makes the property when the record has none yet; with false the same call
    // returns null for a missing value. Values such as a 33-byte SSID or a five-letter WEP key can
    // be planted this way.
    record.getSetupProperty(path, true)->Set(value, KL_CHARSET_UTF8);
}

} // namespace

// The walk goes 1, 9, 1, 2, 9, 1, 2, 5, 6, 8. Command statuses are set by hand on the printer
// record, so the page that DoNextPage picks depends on those statuses and not on real network
// traffic. The steps build on each other and cannot be reordered.
TEST(HBKAppSequenceManager, WalksTheRunsPagesAndRemembersTheCategoryOfAFailure)
{
    SequenceRun run;
    ASSERT_EQ(run.start(), 0);
    CHBKAppSequenceManager& m = run.manager();
    EXPECT_TRUE(m.isInitialize());
    EXPECT_EQ(m.GetCurrentPageID(), 1);
    EXPECT_EQ(m.GetPhaseID(), 1);
    EXPECT_EQ(m.GetCategolyID(), 1);
    EXPECT_EQ(m.CanGoNext(), 1);
    // CanGoBack has three answers in this walk: -1 on the first page, 0 on page 5 while going back
    // is refused, and 1 on page 5 after the password was cancelled. CanDoHelp answers -1 here as
    // well.
    EXPECT_EQ(m.CanGoBack(), -1);
    EXPECT_EQ(m.CanDoHelp(), -1);
    // GetNextPageID only looks ahead. The next line checks that the current page is still 1, where
    // DoNextPage below really moves to 9.
    EXPECT_EQ(m.GetNextPageID(0, false), 9); // nothing found yet: the failed search
    EXPECT_EQ(m.GetCurrentPageID(), 1);

    // No printer: the failed search remembers the search's category.
    EXPECT_EQ(run.facade.DoNextPage(), 9);
    EXPECT_EQ(m.GetCategolyID(), 1);
    // Page 9 is shared by a failed search and a failed detail. The retry flag tells them apart:
    // false here, because no detail was asked for, and true further down, where the detail status
    // of the selected printer is a failure.
    EXPECT_FALSE(m.IsNeedGetDetailRetry());
    EXPECT_TRUE(m.GetCompleteButtonStatus());
    EXPECT_EQ(m.GetPhaseID(), 5);
    EXPECT_EQ(run.facade.DoSetupAgainPage(), 1);

    // With a target selected the same DoNextPage on page 1 that led to 9 now leads to 2, and the
    // category moves from 1 to 2.
    ASSERT_NE(run.selectPrinter("00:00:00:00:70:01"), nullptr);
    EXPECT_EQ(run.facade.DoNextPage(), 2);
    EXPECT_EQ(m.GetCategolyID(), 2);
    EXPECT_TRUE(run.facade.CanGoBack());
    // A missing sequence object is turned into a null printer, so one assertion covers both the
    // sequence and the selected target before the pointer is used.
    CKLHBKNIFInfo* printer = m.GetSequenceInstance() ? run.facade.GetTargetNIFInfo() : nullptr;
    ASSERT_NE(printer, nullptr);

    // A failed detail: page 9 with the list's category, kept by a refused event on the failure page.
    printer->SetCommandStatus(TARGETNIF_COMMAND_GET_DETAIL, static_cast<_KLHBK_RESULT>(6));
    EXPECT_EQ(run.facade.DoNextPage(), 9);
    EXPECT_EQ(m.GetCategolyID(), 2);
    EXPECT_TRUE(m.IsNeedGetDetailRetry());
    // Events gathered so far are dropped, so the comparison below sees just the one that the
    // refused step reports. The page stays 9 and the remembered category stays 2.
    run.listener.clear();
    EXPECT_EQ(run.facade.DoNextPage(), 9);
    EXPECT_EQ(run.listener.lines(), std::vector<std::string>{"OnInternalError 1001"});
    EXPECT_EQ(m.GetCategolyID(), 2);

    // Set up again clears the search, so the printer is found and selected anew.
    EXPECT_EQ(run.facade.DoSetupAgainPage(), 1);
    EXPECT_EQ(run.facade.GetTargetNIFInfo(), nullptr);
    printer = run.selectPrinter("00:00:00:00:70:02");
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(run.facade.DoNextPage(), 2);
    printer->SetCommandStatus(TARGETNIF_COMMAND_GET_DETAIL, KLHBK_RESULT_SUCCESS);
    EXPECT_EQ(run.facade.DoNextPage(), 5);
    EXPECT_EQ(m.GetPhaseID(), 2);
    // Page 5 starts with category bit 0x01 gathered and with the password, set-detail and
    // diagnosis commands at "not run". An old result left in one of these slots would otherwise be
    // read as the answer of the new round.
    EXPECT_EQ(m.GetSetupCategory(), 0x01u);
    for (auto slot : {TARGETNIF_COMMAND_CHECK_PASSWORD, TARGETNIF_COMMAND_SET_DETAIL,
                      TARGETNIF_COMMAND_GET_NETWORK_DIAGNOSIS})
        EXPECT_EQ(printer->GetCommandStatus(slot), KLHBK_RESULT_NOT_RUN) << slot;
    EXPECT_FALSE(m.IsSetDetailChecked());
    EXPECT_EQ(m.CanGoBack(), 0);
    // The cancelled password is a flag of the manager, not a command status. It is taken back
    // straight away so that the forward step below runs without it.
    m.SetNIFPasswordCanceled(true);
    EXPECT_EQ(m.CanGoBack(), 1);
    m.SetNIFPasswordCanceled(false);

    // Both statuses are needed for the step to 6: a set detail counts as successful only together
    // with a successful password check.
    printer->SetCommandStatus(TARGETNIF_COMMAND_CHECK_PASSWORD, KLHBK_RESULT_SUCCESS);
    printer->SetCommandStatus(TARGETNIF_COMMAND_SET_DETAIL, KLHBK_RESULT_SUCCESS);
    EXPECT_EQ(run.facade.DoNextPage(), 6);
    EXPECT_EQ(m.GetSetupCategory(), 0u); // left forward: the sent bits are done
    EXPECT_EQ(printer->GetCommandStatus(TARGETNIF_COMMAND_REBOOT_POLLING), KLHBK_RESULT_NOT_RUN);
    EXPECT_TRUE(m.IsAfterNetworkSetting());
    EXPECT_EQ(run.facade.DoNextPage(), 8);
    // The complete button is on at both ends of the run, here on page 8 and earlier on the failure
    // page 9. The detail retry is off again because the last detail succeeded.
    EXPECT_TRUE(m.GetCompleteButtonStatus());
    EXPECT_FALSE(m.IsNeedGetDetailRetry());
}

// Two situations with the same neutral answers: a running manager moved to a screen that has no
// page, and a manager that was never initialized. In both the page is -2 and the phase is 0.
TEST(HBKAppSequenceManager, AScreenWithoutPageAndAManagerWithoutSequenceAnswerTheirNeutralValues)
{
    SequenceRun run;
    ASSERT_EQ(run.start(), 0);
    ASSERT_NE(run.selectPrinter("00:00:00:00:70:03"), nullptr);
    EXPECT_EQ(run.facade.DoNextPage(), 2);
    EXPECT_EQ(run.facade.DoChangePage(), -2);
    EXPECT_EQ(run.manager().GetCurrentPageID(), -2);
    EXPECT_EQ(run.manager().GetPhaseID(), 0);

    // This manager has no sequence, so the page and category calls answer -2, CanGoNext answers -1
    // and the last sequence error reads 1004. The calls must be answered without one and not reach
    // through a null sequence.
    CHBKAppSequenceManager bare;
    EXPECT_EQ(bare.GetCurrentPageID(), -2);
    EXPECT_EQ(bare.GetNextPageID(0, false), -2);
    EXPECT_EQ(bare.DoNextPage(), -2);
    EXPECT_EQ(bare.GetCategolyID(), -2);
    EXPECT_EQ(bare.CanGoNext(), -1);
    EXPECT_EQ(bare.GetPhaseID(), 0);
    EXPECT_EQ(bare.GetLastSequenceError(), 1004);
    EXPECT_FALSE(bare.GetCompleteButtonStatus());
    // The argument is looked at before the sequence: null gives INVALID_PARAMETER even here, and a
    // real printer gets as far as NOT_INITIALIZED.
    EXPECT_EQ(bare.ConnectSetupSequence(nullptr), KLHBK_RESULT_INVALID_PARAMETER);
    EXPECT_EQ(bare.ConnectSetupSequence(run.facade.GetTargetNIFInfo()), KLHBK_RESULT_NOT_INITIALIZED);
}

// The start must hand back the code of the step that failed and not one common failure code. The
// rows reach three of them: 3 from the choice of file, 12 from opening it and 18 from its content.
TEST(HBKAppSequenceManager, AFailedLoadReportsItsOwnCode)
{
    // A row either removes a file, replaces klres306.dat or changes nothing. In the two rows that
    // change nothing all files are present, so the 3 can only come from the choice: mode 7 with
    // product 0 and mode 8 with product 2 name no file.
    const struct {
        const char* what;
        uint32_t appMode, connectionMode;
        int productType;
        const char* removed;
        const char* definition;
        int expected;
    } cases[] = {
        {"definition file missing", 0, 3, 0, "klres306.dat", nullptr, 12},
        {"CIJ with mode 7 refused", 0, 7, 0, nullptr, nullptr, 3},
        {"BS cableless refused", 0, 8, 2, nullptr, nullptr, 3},
        {"definition not a sequence", 0, 3, 0, nullptr, "<?xml version=\"1.0\" encoding=\"utf-8\"?><Other/>", 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new run per row restores all definition files, so a removal or a replaced text does
        // not reach the next row. Both changes come before start(), which is when the definition
        // is loaded.
        SequenceRun run(c.appMode, c.connectionMode, c.productType);
        if (c.removed)
            fs::remove(run.root.folder() / "Framework" / c.removed);
        if (c.definition)
            run.writeDefinition("klres306.dat", c.definition);
        EXPECT_EQ(run.start(), c.expected);
        // The manager has to outlive a failed start, because manager() dereferences the facade's
        // pointer without a check. It stays uninitialized and keeps the same code that start()
        // returned.
        EXPECT_FALSE(run.manager().isInitialize());
        EXPECT_EQ(run.manager().GetInitializeResult(), c.expected);
    }
}

// ChooseSequenceDefinition is static and takes plain numbers, so no facade, sandbox or file is
// needed here.
TEST(HBKAppSequenceManager, TheChoiceOfDefinitionFileRowByRow)
{
    // The rows show which input counts when. Application 1 takes klres305 whatever else is given,
    // even -1 everywhere. Connection 11 is settled before the product, so product 7 still gets
    // klres320, while product 3 with connection 3 is invalid. The destination matters for product
    // 0 with connections 1, 2, 3 and -1: 0 gives klres306 and 1 gives klres307. The single-scanner
    // flag turns klres315 into klres316 for product 0 but not for product 1.
    const struct {
        int app, product, destination, connection;
        bool singleScanner;
        const char* file;
        const char* field;
        const char* reason;
    } rows[] = {
        {1, 0, 0, 3, false, "klres305.dat", "", ""},
        {1, 9, 1, 99, false, "klres305.dat", "", ""},
        {1, -1, -1, -1, true, "klres305.dat", "", ""},
        {2, 0, 0, 3, false, nullptr, "eAppMode", "is invalid."},
        {-1, 0, 0, 3, false, nullptr, "eAppMode", "is invalid."},
        {0, 0, 0, 11, false, "klres320.dat", "", ""},
        {0, 2, 1, 11, false, "klres320.dat", "", ""},
        {0, 7, 0, 11, false, "klres320.dat", "", ""},
        {0, 0, 0, 5, false, "klres309.dat", "", ""},
        {0, 0, 1, 8, false, "klres309.dat", "", ""},
        {0, 0, 0, 6, false, "klres312.dat", "", ""},
        {0, 0, 0, 9, false, "klres312.dat", "", ""},
        {0, 0, 0, 7, false, nullptr, "eConnectionType", "is not supported if eProductType=CIJ."},
        {0, 0, 0, 10, true, "klres316.dat", "", ""},
        {0, 0, 0, 10, false, "klres315.dat", "", ""},
        {0, 0, 0, 2, false, "klres306.dat", "", ""},
        {0, 0, 1, 2, false, "klres307.dat", "", ""},
        {0, 0, 0, 3, false, "klres306.dat", "", ""},
        {0, 0, 1, 1, false, "klres307.dat", "", ""},
        {0, 0, 0, -1, false, "klres306.dat", "", ""},
        {0, 0, 1, -1, false, "klres307.dat", "", ""},
        {0, 1, 0, 5, false, "klres311.dat", "", ""},
        {0, 1, 0, 8, false, "klres311.dat", "", ""},
        {0, 1, 0, 6, false, "klres313.dat", "", ""},
        {0, 1, 0, 9, false, "klres313.dat", "", ""},
        {0, 1, 0, 7, false, "klres314.dat", "", ""},
        {0, 1, 0, 10, true, "klres315.dat", "", ""},
        {0, 1, 0, 2, false, "klres308.dat", "", ""},
        {0, 1, 1, 3, false, "klres308.dat", "", ""},
        {0, 2, 0, 7, false, "klres314.dat", "", ""},
        {0, 2, 0, 5, false, nullptr, "eConnectionType", "is not supported if eProductType=BS."},
        {0, 2, 0, 6, false, nullptr, "eConnectionType", "is not supported if eProductType=BS."},
        {0, 2, 0, 8, false, nullptr, "eConnectionType", "is not supported if eProductType=BS."},
        {0, 2, 0, 9, false, nullptr, "eConnectionType", "is not supported if eProductType=BS."},
        {0, 2, 0, 10, false, nullptr, "eConnectionType", "is not supported if eProductType=BS."},
        {0, 2, 1, 2, false, "klres308.dat", "", ""},
        {0, 2, 0, 1, false, "klres308.dat", "", ""},
        {0, 3, 0, 3, false, nullptr, "eProductType", "is invalid."},
        {0, -1, 0, 8, false, nullptr, "eProductType", "is invalid."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "app " << row.app << " product " << row.product << " destination "
                                        << row.destination << " connection " << row.connection);
        HBKSequenceChoice choice = CHBKAppSequenceManager::ChooseSequenceDefinition(
            row.app, row.product, row.destination, row.connection, row.singleScanner);
        // A row without a file means a refusal: result 3, an empty but non-null file name, and the
        // field and reason filled. For an accepted row those two are empty strings, not null,
        // since EXPECT_STREQ tells null and "" apart.
        EXPECT_EQ(choice.result, row.file ? 0 : 3);
        EXPECT_STREQ(choice.file, row.file ? row.file : "");
        EXPECT_STREQ(choice.field, row.field);
        EXPECT_STREQ(choice.reason, row.reason);
    }
}

TEST(HBKAppSequenceManager, TheStreamOfTheChosenFileAndTheEntriesItNeeds)
{
    SequenceRun run(1, 10, 0);
    ASSERT_EQ(run.start(), 0);
    CHBKAppSequenceManager& m = run.manager();
    // The caller owns the stream and gives it back with Destroy. The name is copied into a
    // std::string first, because the pointer from GetStreamName may not be used once the stream is
    // gone.
    auto streamName = [&](std::map<CKLString, CKLString> info) -> std::string {
        IKLStream* stream = m.CreateSequenceInfoStream(info);
        if (!stream)
            return "null";
        std::string name = static_cast<const char*>(stream->GetStreamName());
        stream->Destroy();
        return name;
    };
    // The call can throw two unrelated result types. Adding 1000 to the second keeps equal numbers
    // apart, and -1 means nothing was thrown, so one integer tells which kind of error came and
    // which code it had.
    auto thrown = [&](std::map<CKLString, CKLString> info) -> int {
        try {
            streamName(std::move(info));
        } catch (_ES_RESULT result) {
            return result;
        } catch (_KLHBK_RESULT result) {
            return 1000 + result;
        }
        return -1;
    };
    const std::string framework = (run.root.folder() / "Framework").string();
    using Info = std::map<CKLString, CKLString>;
    // Application mode 1 ignores the product and the connection, so text that is no number does no
    // harm in them.
    EXPECT_EQ(streamName(Info{{"AppMode", "1"}, {"ProductType", "x"}, {"DestinationCode", "0"}, {"ConnectionType", "y"}}),
              framework + "/klres305.dat");
    // Text that is no number reads as -1: an Easy CIJ run of the destination's file.
    EXPECT_EQ(streamName(Info{{"AppMode", "0"}, {"ProductType", "0"}, {"DestinationCode", "1"}, {"ConnectionType", "?"}}),
              framework + "/klres307.dat");
    // DestinationCode is left out here. The entry is required even though application mode 1 does
    // not use it: a missing entry is an error, unlike an unreadable one.
    EXPECT_EQ(thrown(Info{{"AppMode", "1"}, {"ProductType", "0"}, {"ConnectionType", "3"}}), ES_RESULT_INVALID_PARAMETER);
    EXPECT_EQ(thrown(Info{}), ES_RESULT_INVALID_PARAMETER);
    // All four entries are there and readable, so this refusal comes from the choice itself and
    // arrives as the other exception type.
    EXPECT_EQ(thrown(Info{{"AppMode", "0"}, {"ProductType", "2"}, {"DestinationCode", "0"}, {"ConnectionType", "8"}}),
              1000 + KLHBK_RESULT_UNSUPPORTED_GROUP);
    // The run itself was started on klres305.dat, so removing this file does not disturb it.
    // Product 1 with connection 3 chooses klres308.dat, and its absence shows when the stream is
    // asked for.
    fs::remove(run.root.folder() / "Framework" / "klres308.dat");
    EXPECT_EQ(thrown(Info{{"AppMode", "0"}, {"ProductType", "1"}, {"DestinationCode", "0"}, {"ConnectionType", "3"}}),
              ES_RESULT_FILE_NOT_FOUND);
}

TEST(HBKAppSequenceManager, TheRunsOwnSetupValuesAndTheRefusedWirelessSwitch)
{
    SequenceRun run;
    ASSERT_EQ(run.start(), 0);
    CHBKAppSequenceManager& m = run.manager();
    CKLString message;
    // Without a printer the style is kept but the refused switch is reported, not hidden.
    EXPECT_NE(run.facade.SetSetupValue("HBK.SEQMNG.ConnectStyle", "1", message), KLHBK_RESULT_SUCCESS);
    EXPECT_EQ(m.GetConnectStyleInt(), 1);

    CKLHBKNIFInfo* printer = run.selectPrinter("00:00:00:00:70:04");
    ASSERT_NE(printer, nullptr);
    // Success from SetSetupValue does not mean the text was stored as given. Mode 7 reads back as
    // 1, "no" as 0, EnableNavigationType still reads 31 after a write of 2, and an unlisted key is
    // accepted but reads back empty. The first row also shows that the case of the key does not
    // matter.
    const struct {
        const char* key;
        const char* value;
        const char* readBack;
    } sets[] = {
        {"hbk.seqmng.connectstyle", "1", "1"},
        {"HBK.SEQMNG.SetupMenuType", "1", "1"},
        {"HBK.SEQMNG.NavigationType", "3", "3"},
        {"HBK.SEQMNG.EnableNavigationType", "2", "31"},
        {"HBK.SEQMNG.SSIDManualMode", "7", "1"},
        {"HBK.SEQMNG.SSIDListMode", "2", "2"},
        {"HBK.SEQMNG.SkipPCSetting", "1", "1"},
        {"HBK.SEQMNG.SkipPCSetting", "no", "0"},
        {"HBK.SEQMNG.Unlisted", "5", ""},
    };
    for (const auto& row : sets) {
        SCOPED_TRACE(std::string(row.key) + "=" + row.value);
        EXPECT_EQ(run.facade.SetSetupValue(row.key, row.value, message), KLHBK_RESULT_SUCCESS);
        EXPECT_EQ(std::string(run.facade.GetSetupValue(row.key)), row.readBack);
    }
    // Style 1, set in the first row, gives network mode 1 and writes "0" to the printer's wireless
    // switch. Style 3 below gives mode 5 and writes "1", so style and switch move together.
    EXPECT_EQ(m.GetNetworkSettingMode(), 1u);
    EXPECT_EQ(std::string(printer->GetSetupValue("KLPC.00_0069.EnableWirelessLAN")), "0");
    EXPECT_EQ(m.SetConnectStyleInt(3), KLHBK_RESULT_SUCCESS);
    EXPECT_EQ(m.GetNetworkSettingMode(), 5u);
    EXPECT_EQ(std::string(printer->GetSetupValue("KLPC.00_0069.EnableWirelessLAN")), "1");

    // The refusal text is fetched through the facade, so the comparison holds whatever wording the
    // string table has.
    const std::string refusal = static_cast<const char*>(run.facade.GetStringEx("Wispel_TEMP"));
    // The check is apart from the write. It refuses ConnectStyle 0, -1 and "x", and
    // EnableNavigationType 6 though 5 passes, while NavigationType -7 and an unlisted key pass.
    const struct {
        const char* key;
        const char* value;
        bool accepted;
    } checks[] = {
        {"HBK.SEQMNG.ConnectStyle", "0", false}, {"HBK.SEQMNG.ConnectStyle", "3", true},
        {"HBK.SEQMNG.ConnectStyle", "x", false}, {"HBK.SEQMNG.ConnectStyle", "-1", false},
        {"HBK.SEQMNG.SetupMenuType", "2", false}, {"HBK.SEQMNG.SSIDListMode", "2", true},
        {"HBK.SEQMNG.EnableNavigationType", "5", true}, {"HBK.SEQMNG.EnableNavigationType", "6", false},
        {"HBK.SEQMNG.NavigationType", "-7", true},  {"HBK.SEQMNG.Unlisted", "-7", true},
    };
    for (const auto& row : checks) {
        SCOPED_TRACE(std::string(row.key) + "=" + row.value);
        // The filled text shows that the message is written on a refusal only; an accepted value
        // must leave the caller's string as it was.
        CKLString text("untouched");
        EXPECT_EQ(run.facade.CheckSetupValue(row.key, row.value, text),
                  row.accepted ? KLHBK_RESULT_SUCCESS : KLHBK_RESULT_INVALID_VALUE);
        EXPECT_EQ(std::string(text), row.accepted ? std::string("untouched") : refusal);
    }
}

TEST(HBKAppSequenceManager, SendTypesGatherAndCancelTheCategoryBits)
{
    SequenceRun run;
    ASSERT_EQ(run.start(), 0);
    CHBKAppSequenceManager& m = run.manager();
    CKLHBKNIFInfo* printer = run.selectPrinter("00:00:00:00:70:05");
    ASSERT_NE(printer, nullptr);
    // Types 4, 5 and 6 stand for the bits 0x04, 0x08 and 0x10, which replace one another: type 5
    // on 0x06 gives 0x0A. Type 3 sets 0x02 and picks one of the three by security mode: on 0x11
    // with mode 3 it keeps 0x01, drops 0x10 and adds 0x02 and 0x08, giving 0x0B. Mode 0 picks
    // none, and the unknown mode 7 leaves the earlier bit. Type 0 clears all, and types 9 and -1
    // change nothing.
    const struct {
        uint32_t before;
        const char* security; // the printer's security mode
        bool cancel;
        int type;
        uint32_t after;
    } rows[] = {
        {0x6B, "0", false, 0, 0x00},   {0x00, "0", false, 1, 0x01},   {0x01, "0", false, 2, 0x03},
        {0x00, "0", false, 7, 0x20},   {0x00, "0", false, 8, 0x40},   {0x0A, "0", false, 4, 0x06},
        {0x06, "0", false, 5, 0x0A},   {0x0B, "0", false, 6, 0x13},   {0x41, "0", false, 9, 0x41},
        {0x11, "3", false, 3, 0x0B},   {0x10, "1", false, 3, 0x06},   {0x04, "254", false, 3, 0x12},
        {0x08, "0", false, 3, 0x02},   {0x04, "7", false, 3, 0x06},   {0x6B, "0", true, 3, 0x61},
        {0x6B, "0", true, 0, 0x00},    {0x6B, "0", true, 1, 0x6A},    {0x6B, "0", true, 2, 0x69},
        {0x67, "0", true, 4, 0x63},    {0x6B, "0", true, 5, 0x63},    {0x73, "0", true, 6, 0x63},
        {0x6B, "0", true, 7, 0x4B},    {0x6B, "0", true, 8, 0x2B},    {0x6B, "0", true, -1, 0x6B},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << (row.cancel ? "cancel " : "set ") << row.type << " on 0x" << std::hex
                                        << row.before << " security " << row.security);
        // Type 3 reads the security mode from the printer when it is called, so the mode has to be
        // in place before the row's own call.
        printer->SetPropertyString("KLPC.00_0064.SecurityMode", row.security);
        m.SetSendType(0);
        // Each bit of the category is gathered by its own send type.
        const int typeOfBit[] = {1, 2, 4, 5, 6, 7, 8};
        for (int bit = 0; bit < 7; ++bit)
            if (row.before & (1u << bit))
                m.SetSendType(typeOfBit[bit]);
        ASSERT_EQ(m.GetSetupCategory(), row.before);
        if (row.cancel)
            m.CancelSendType(row.type);
        else
            m.SetSendType(row.type);
        EXPECT_EQ(m.GetSetupCategory(), row.after);
    }
}

// The state is 0 without a usable name or with an unknown security mode, 1 when the name is good
// but the key is not, and 2 when both are good.
TEST(HBKAppSequenceManager, TheAutomaticSSIDStateFollowsTheNameAndKey)
{
    SequenceRun run;
    ASSERT_EQ(run.start(), 0);
    CHBKAppSequenceManager& m = run.manager();
    // The rows sit on the limits. A name may have at most 32 bytes, counted as UTF-8 and not as
    // letters: 11 letters of 3 bytes make 33 and are refused. A WEP key of 13 passes and 12 does
    // not, a WPA key needs 8, and the automatic key needs 5. The key is read from a different path
    // for each of these kinds.
    const struct {
        const char* what;
        const char* ssid;
        const char* security;
        const char* keyPath;
        const char* key;
        uint32_t state;
    } rows[] = {
        {"open network", "Home", "0", nullptr, nullptr, 2},
        {"no name", "", "0", nullptr, nullptr, 0},
        {"33 bytes", "abcdefghijklmnopqrstuvwxyz0123456", "0", nullptr, nullptr, 0},
        {"11 letters of 3 bytes", "\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82"
                                  "\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82\xe3\x81\x82",
         "0", nullptr, nullptr, 0},
        {"WEP 13", "Home", "1", "UI.KLPC.WEPKeyInfo.WEPKey.0", "abcdefghijklm", 2},
        {"WEP 12", "Home", "2", "UI.KLPC.WEPKeyInfo.WEPKey.0", "abcdefghijkl", 1},
        {"WEP missing", "Home", "1", nullptr, nullptr, 1},
        {"WPA 8", "Home", "4", "KLPC.00_0065.Password", "abcdefgh", 2},
        {"WPA 7", "Home", "3", "KLPC.00_0065.Password", "abcdefg", 1},
        {"automatic 4", "Home", "254", "KLPC.00_006C.SecurityPassword", "abcd", 1},
        {"automatic 5", "Home", "254", "KLPC.00_006C.SecurityPassword", "abcde", 2},
        {"unknown security", "Home", "9", nullptr, nullptr, 0},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A printer of its own for each row keeps pending values apart. On a shared one, "WEP
        // missing" would still find the key that the row before it left.
        std::string mac = "00:00:00:00:71:0" + std::to_string(n++);
        CKLHBKNIFInfo* printer = run.selectPrinter(mac.c_str());
        ASSERT_NE(printer, nullptr);
        setPending(*printer, "KLPC.00_0094.SSID", row.ssid);
        printer->SetPropertyString("KLPC.00_0064.SecurityMode", row.security);
        if (row.keyPath)
            setPending(*printer, row.keyPath, row.key);
        // The state is worked out only while the mode is on. With the mode off it reads 0,
        // although the name and key on the printer are unchanged.
        m.SetSSIDAutoSetupMode(1);
        EXPECT_EQ(m.GetSSIDAutoSetupState(), row.state);
        m.SetSSIDAutoSetupMode(0);
        EXPECT_EQ(m.GetSSIDAutoSetupState(), 0u);
    }
}

TEST(HBKAppSequenceManager, StartOptionsAndHardwareTypeChecks)
{
    // All rows start without error, so the start and this check are separate: a run can be up and
    // still have its option refused with 3. Modes 8 and 9 need a hardware type that allows them,
    // and the same device information refuses mode 3 but accepts mode 2.
    const struct {
        const char* what;
        uint32_t app, mode;
        const char* deviceInfo;
        int expected;
    } rows[] = {
        {"Easy wired", 0, 3, nullptr, 0},
        {"Easy USB", 0, 1, nullptr, 0},
        {"Easy wireless", 0, 2, nullptr, 0},
        {"Easy Wi-Fi Direct is asked as wireless, which it is not", 0, 11, nullptr, 3},
        {"Easy cableless without a hardware-type filter", 0, 8, nullptr, 3},
        {"Advanced default", 1, 10, nullptr, 0},
        {"Advanced simple access point without a filter", 1, 9, nullptr, 3},
        {"wired not in the device information", 0, 3, "<DInfo kls_sf=\"0\" kls_dm=\"false\" he=\"false\" hw=\"true\"/>", 3},
        {"wireless in the device information", 0, 2, "<DInfo kls_sf=\"0\" kls_dm=\"false\" he=\"false\" hw=\"true\"/>", 0},
        {"cableless with a hardware type", 0, 8, "<DInfo kls_sf=\"0\" kls_dm=\"false\" hw=\"1\" ht=\"1A\"/>", 0},
        {"simple access point not listed", 0, 9, "<DInfo kls_sf=\"0\" kls_dm=\"false\" ht=\"1A\"/>", 3},
        {"second computer needs no check", 0, 4, "<DInfo kls_sf=\"0\" kls_dm=\"false\"/>", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        SequenceRun run(row.app, row.mode, 0, row.deviceInfo);
        ASSERT_EQ(run.start(), 0);
        EXPECT_EQ(run.manager().CheckStartOption(), row.expected);
    }

    // Without a hardware type, Easy mode answers from the connection mode alone.
    SequenceRun run(0, 9);
    ASSERT_EQ(run.start(), 0);
    CHBKAppSequenceManager& m = run.manager();
    // The facade refuses to start an Easy run without a mode; the manager's own check says so too.
    CHBKAppSequenceManager modeless;
    // This manager is initialized directly with no modes at all and borrows the facade of the
    // running one, which it does not start again.
    modeless.Initialize(&run.facade, 0, nullptr, 0);
    EXPECT_EQ(modeless.CheckStartOption(), 3);
    EXPECT_TRUE(m.IsWirelessLANSupportedbyHardwareType());
    EXPECT_FALSE(m.IsWiredLANSupportedbyHardwareType());
    EXPECT_TRUE(m.IsSimpleAPSupportedbyHardwareType());
    EXPECT_FALSE(m.IsCablelessSetupSupportedbyHardwareType());
    EXPECT_FALSE(m.IsUSBSupportedbyHardwareType());
    // An Easy run offers all five guide bits, 31, with guide 0 selected. The Advanced run in the
    // test of flags and steps has 24, which is the two highest bits, and guide 5.
    EXPECT_EQ(m.GetEnableGuideType(), 31u);
    EXPECT_EQ(m.GetSelectedGuideType(), 0);
}

TEST(HBKAppSequenceManager, TheSettingWritesAnswerWhatTheTargetManagerAnswered)
{
    SequenceRun run;
    ASSERT_EQ(run.start(), 0);
    CHBKAppSequenceManager& m = run.manager();
    // The calls are kept as closures so that the same list can run twice, first without a target
    // and then with one. The order matters in the second pass: "wireless as it was" follows
    // "wireless off", so reading "1" proves that the "0" was taken back.
    const struct {
        const char* what;
        std::function<int()> write;
        const char* path;
        const char* value;
    } writes[] = {
        {"full access", [&] { return m.SetMemoryCardFullAccess(); }, "KLPC.05_0013.ShaerdStorageNum.0.AccessAttribute", "1"},
        {"read only", [&] { return m.SetMemoryCardReadOnly(); }, "KLPC.05_0013.ShaerdStorageNum.0.AccessAttribute", "0"},
        {"wireless on", [&] { return m.SetWirelessEnable(true); }, "KLPC.00_0069.EnableWirelessLAN", "1"},
        {"wireless off", [&] { return m.SetWirelessEnable(false); }, "KLPC.00_0069.EnableWirelessLAN", "0"},
        {"wireless as it was", [&] { return m.ResetWirelessEnable(); }, "KLPC.00_0069.EnableWirelessLAN", "1"},
    };
    // No printer selected: each write is refused, and says so.
    for (const auto& row : writes) {
        SCOPED_TRACE(row.what);
        EXPECT_NE(row.write(), KLHBK_RESULT_SUCCESS);
    }
    CKLHBKNIFInfo* printer = run.selectPrinter("00:00:00:00:72:01");
    ASSERT_NE(printer, nullptr);
    // This is the printer's own value, which the reset row returns to. It has to be set before the
    // loop, because that row expects "1".
    printer->SetPropertyString("KLPC.00_0069.EnableWirelessLAN", "1");
    for (const auto& row : writes) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.write(), KLHBK_RESULT_SUCCESS);
        EXPECT_EQ(std::string(printer->GetSetupValue(row.path)), row.value);
    }
}

TEST(HBKAppSequenceManager, SavedWirelessSettingsAndTheAdvancedDefaultsOfAWirelessPrinter)
{
    SequenceRun run(1, 10);
    ASSERT_EQ(run.start(), 0);
    CHBKAppSequenceManager& m = run.manager();
    CKLHBKNIFInfo* printer = run.selectPrinter("00:00:00:00:73:01");
    ASSERT_NE(printer, nullptr);
    // All the keys are pending at the same time, so the one that gets saved depends on the
    // security mode alone.
    setPending(*printer, "KLPC.00_0094.SSID", "HomeNet");
    setPending(*printer, "UI.KLPC.WEPKeyInfo.WEPKey.0", "wep-k");
    setPending(*printer, "KLPC.00_0065.Password", "wpa-pass-phrase");
    setPending(*printer, "KLPC.00_006C.SecurityPassword", "auto-key");
    // Modes 0 and 9 save an empty key. The last row comes after one that saved "auto-key", so it
    // also shows that an unknown mode does not leave the earlier key behind.
    const struct {
        const char* security;
        const char* key;
    } keys[] = {{"0", ""}, {"2", "wep-k"}, {"5", "wpa-pass-phrase"}, {"254", "auto-key"}, {"9", ""}};
    for (const auto& row : keys) {
        SCOPED_TRACE(row.security);
        printer->SetPropertyString("KLPC.00_0064.SecurityMode", row.security);
        m.SaveWirelessSetting();
        EXPECT_EQ(std::string(m.GetSavedSSID()), "HomeNet");
        EXPECT_EQ(std::string(m.GetSavedSecurityKey()), row.key);
    }

    CKLVariant wireless;
    wireless.Set(4u);
    // The defaults look at the current topology, and 4 makes this a wireless printer. For it the
    // last setup type decides the style: 5 and 7 give style 3, 2 and 8 give style 2.
    printer->SetPropertyValue("KLPC.00_0008.CurrentTopology", wireless);
    const struct {
        const char* lastSetup;
        int style;
    } styles[] = {{"5", 3}, {"2", 2}, {"7", 3}, {"8", 2}};
    for (const auto& row : styles) {
        SCOPED_TRACE(row.lastSetup);
        // Category, error type and navigation type are given values other than zero before each
        // call, so the zeros below come from the reset and not from the start.
        m.SetConnectStyleInt(2);
        m.SetSendType(7);
        m.SetErrorType(3);
        m.SetNavigationType(3);
        printer->SetPropertyString("KLPC.00_006B.LastSetupType", row.lastSetup);
        m.SetNetworkDefaultAdvanced();
        EXPECT_EQ(m.GetConnectStyleInt(), row.style);
        EXPECT_EQ(m.GetSetupCategory(), 0u);
        EXPECT_EQ(m.GetErrorType(), 0);
        EXPECT_EQ(m.GetNavigationType(), 0);
    }

    // The end of the run takes the kept key away.
    printer->SetPropertyString("KLPC.00_0064.SecurityMode", "5");
    m.SaveWirelessSetting();
    // An assertion is used here because the empty key after Terminate proves something only if a
    // key was really kept before.
    ASSERT_EQ(std::string(m.GetSavedSecurityKey()), "wpa-pass-phrase");
    m.Terminate();
    EXPECT_EQ(std::string(m.GetSavedSecurityKey()), "");
}

TEST(HBKAppSequenceManager, ConditionsOnTheTargetsCommandStatuses)
{
    SequenceRun run;
    ASSERT_EQ(run.start(), 0);
    CHBKAppSequenceManager& m = run.manager();
    // Without a printer every status reads "not run yet".
    EXPECT_EQ(m.GetCurrentCommandStatus(TARGETNIF_COMMAND_SET_DETAIL), KLHBK_RESULT_NOT_RUN);
    EXPECT_FALSE(m.IsSetDetailChecked());
    EXPECT_TRUE(m.IsSupportedVersion());
    CKLHBKNIFInfo* printer = run.selectPrinter("00:00:00:00:74:01");
    ASSERT_NE(printer, nullptr);
    printer->SetVersionSupported(true);
    // The statuses 23 and 24 both count as "no result yet". Set detail is successful when password
    // and set detail are both 0. It is checked when set detail has a result or the password
    // failed, so 6/23 is checked although set detail never ran, while 0/23 is not. Polling looks
    // at its own slot alone: 0 is success, and 6 or 17 is checked but failed.
    const struct {
        int password, setDetail, polling;
        bool success, checked, pollingSuccess, pollingChecked;
    } rows[] = {
        {23, 23, 23, false, false, false, false}, {24, 24, 24, false, false, false, false},
        {0, 23, 0, false, false, true, true},     {0, 24, 6, false, false, false, true},
        {6, 23, 17, false, true, false, true},    {0, 0, 23, true, true, false, false},
        {0, 6, 24, false, true, false, false},    {23, 0, 0, false, true, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.password << "/" << row.setDetail << "/" << row.polling);
        printer->SetCommandStatus(TARGETNIF_COMMAND_CHECK_PASSWORD, static_cast<_KLHBK_RESULT>(row.password));
        printer->SetCommandStatus(TARGETNIF_COMMAND_SET_DETAIL, static_cast<_KLHBK_RESULT>(row.setDetail));
        printer->SetCommandStatus(TARGETNIF_COMMAND_REBOOT_POLLING, static_cast<_KLHBK_RESULT>(row.polling));
        EXPECT_EQ(m.IsSetDetailSuccess(), row.success);
        EXPECT_EQ(m.IsSetDetailChecked(), row.checked);
        EXPECT_EQ(m.IsRebootPollingSuccess(), row.pollingSuccess);
        EXPECT_EQ(m.IsRebootPollingChecked(), row.pollingChecked);
    }
    // A detail of a printer whose version the facade does not support is no success.
    printer->SetCommandStatus(TARGETNIF_COMMAND_GET_DETAIL, KLHBK_RESULT_SUCCESS);
    EXPECT_TRUE(m.IsGetDetailSuccess());
    // The command status stays at success and only the version mark changes, so the answer depends
    // on both.
    printer->SetVersionSupported(false);
    EXPECT_FALSE(m.IsGetDetailSuccess());
}

TEST(HBKAppSequenceManager, TheRunsFlagsAndStepsAsTheConditionsSeeThem)
{
    SequenceRun run(1, 10);
    ASSERT_EQ(run.start(), 0);
    CHBKAppSequenceManager& m = run.manager();
    EXPECT_EQ(m.GetEnableGuideType(), 24u);
    EXPECT_EQ(m.GetSelectedGuideType(), 5);

    // Only the steps 0, 2, 5 and 9 are kept.
    const struct {
        int step, kept;
        bool adHoc, found, completed;
    } steps[] = {{2, 2, true, false, false}, {3, 2, true, false, false}, {5, 5, true, true, false},
                 {7, 5, true, true, false},  {9, 9, true, true, true},    {0, 0, false, false, false}};
    for (const auto& row : steps) {
        SCOPED_TRACE(row.step);
        m.SetCablelessSetupProgressStep(row.step);
        EXPECT_EQ(m.GetCablelessSetupProgressStep(), row.kept);
        EXPECT_EQ(m.IsAdHocChangedCompleted(), row.adHoc);
        EXPECT_EQ(m.IsCablelessSettingPrinterFound(), row.found);
        EXPECT_EQ(m.IsExecuteCablelessSetupCompleted(), row.completed);
    }
    // Failed and error are different questions. Any result other than 0 is a failure with return
    // code -3, but 17, 18 and 19 are not counted as setting errors. Result 0 gives -1.
    const struct {
        int result;
        bool error;
        int returnCode;
    } results[] = {{0, false, -1}, {1, true, -3}, {16, true, -3}, {17, false, -3},
                   {18, false, -3}, {19, false, -3}, {20, true, -3}};
    for (const auto& row : results) {
        SCOPED_TRACE(row.result);
        m.SetCablelessSetupProgressResult(row.result);
        EXPECT_EQ(m.IsCablelessSettingError(), row.error);
        EXPECT_EQ(m.IsCablelessSetupFailed(), row.result != 0);
        EXPECT_EQ(m.GetAppReturnCodeBySetupFailed(), row.returnCode);
    }
    // Types 1 and 2 are connection errors, from sending and from polling, and 3 and 4 are network
    // errors. Type 6 allows a retry without belonging to either group, and type 5 allows none.
    const struct {
        int errorType;
        bool retry, connection, network;
    } errors[] = {{0, false, false, false}, {1, true, true, false}, {2, true, true, false},
                  {3, true, false, true},   {4, true, false, true},  {5, false, false, false},
                  {6, true, false, false}};
    for (const auto& row : errors) {
        SCOPED_TRACE(row.errorType);
        m.SetErrorType(row.errorType);
        EXPECT_EQ(m.IsRetry(), row.retry);
        EXPECT_EQ(m.IsConnectionSettingError(), row.connection);
        EXPECT_EQ(m.IsNetworkSettingError(), row.network);
        EXPECT_EQ(m.IsConnectionSettingSendError(), row.errorType == 1);
        EXPECT_EQ(m.IsConnectionSettingPollingError(), row.errorType == 2);
    }

    // A skipped PC setting counts as a successful one and moves on at once.
    m.SetErrorType(5);
    m.SetSkipPCSetting(false);
    EXPECT_EQ(m.OnEnterPrePCSettingWithSupportForSkip(), -1);
    EXPECT_FALSE(m.IsPCSettingChecked());
    EXPECT_EQ(m.GetErrorType(), 0);
    m.SetSkipPCSetting(true);
    // With the skip on the answer is 0, not -1, and the setting already reads as successful before
    // any driver result has been given.
    EXPECT_EQ(m.OnEnterPrePCSettingWithSupportForSkip(), 0);
    EXPECT_TRUE(m.IsPCSettingSuccess());
    // A negative driver result is a finished setting that failed: checked but not successful.
    // Entering the step again forgets it, so the next round starts unchecked.
    m.SetDriverSettingsResult(-6);
    EXPECT_TRUE(m.IsPCSettingChecked());
    EXPECT_FALSE(m.IsPCSettingSuccess());
    EXPECT_FALSE(m.IsPCSettingPreProbeSuccess());
    m.OnEnterPrePCSetting();
    EXPECT_FALSE(m.IsPCSettingChecked());
    EXPECT_FALSE(m.IsWindowsOS());
}

TEST(HBKAppSequenceManager, WhetherTheNetworkTypeChangesAndIsCheckedAutomatically)
{
    SequenceRun run(1, 10);
    ASSERT_EQ(run.start(), 0);
    CHBKAppSequenceManager& m = run.manager();
    EXPECT_TRUE(m.IsAutoChangeNetworkCheck()); // no printer
    EXPECT_FALSE(m.IsNetworkTypeChanged());
    CKLHBKNIFInfo* printer = run.selectPrinter("00:00:00:00:75:01");
    ASSERT_NE(printer, nullptr);
    // The topology properties are numbers, so they are written as variants and not with
    // SetPropertyString.
    auto number = [&](const char* path, unsigned int value) {
        CKLVariant v;
        v.Set(value);
        printer->SetPropertyValue(path, v);
    };
    // Style 1 is wired, 2 and 3 are wireless, and the topology bits are 0x01 for wired and 0x04
    // for wireless. The type changes when the style differs from the current topology and the
    // printer supports both: 0x05 with current 0x01 and style 2 changes, support 0x04 alone does
    // not. An automatic check is possible without a change, or with one when the WLAN settings
    // value is 1.
    const struct {
        unsigned int supported, current, wlanSettings;
        int style;
        bool changed, autoCheck;
    } rows[] = {
        {0x05, 0x01, 0, 1, false, true},  {0x05, 0x01, 0, 2, true, false}, {0x05, 0x01, 0, 3, true, false},
        {0x04, 0x01, 0, 2, false, true},  {0x05, 0x04, 0, 1, true, false}, {0x05, 0x04, 0, 2, false, true},
        {0x05, 0x04, 1, 1, true, true},   {0x05, 0x00, 0, 1, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "topology " << row.current << " style " << row.style);
        number("KLPC.00_0008.SupportTopology", row.supported);
        number("KLPC.00_0008.CurrentTopology", row.current);
        number("KLPC.00_0100.SupportWLanSettings", row.wlanSettings);
        // Forcing wired brings the style back to 1, so a wireless style from the row before does
        // not carry over. Rows with style 1 rely on this call alone.
        m.SetForceWiredLANForEasy();
        if (row.style != 1)
            m.SetConnectStyleInt(row.style);
        EXPECT_EQ(m.GetConnectStyleInt(), row.style);
        EXPECT_EQ(m.IsNetworkTypeChanged(), row.changed);
        EXPECT_EQ(m.IsAutoChangeNetworkCheck(), row.autoCheck);
    }
}

TEST(HBKAppSequenceManager, APrinterIsFoundForItsDetailWhenTheSearchListsExactlyOne)
{
    // One listed printer is not enough by itself: application mode 1 and product 1 with mode 2
    // still answer false, while product 1 with mode 11 answers true. None or two printers answer
    // false.
    const struct {
        uint32_t app, mode;
        int product, printers;
        bool found;
    } rows[] = {
        {0, 3, 0, 1, true},  {0, 3, 0, 2, false}, {0, 3, 0, 0, false}, {1, 10, 0, 1, false},
        {0, 2, 1, 1, false}, {0, 11, 1, 1, true}, {0, 10, 0, 1, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "app " << row.app << " mode " << row.mode << " product " << row.product
                                        << " printers " << row.printers);
        SequenceRun run(row.app, row.mode, row.product);
        ASSERT_EQ(run.start(), 0);
        // The printers are only listed, not selected as target, because the answer has to come
        // from the size of the list.
        for (int n = 0; n < row.printers; ++n)
            run.facade.CreateDummyNIFInfo(("00:00:00:00:76:0" + std::to_string(n)).c_str(), "WiredLAN", "1A", "M", 1);
        EXPECT_EQ(run.facade.IsPrinterFoundForGetDetail(), row.found);
    }
}

TEST(HBKAppSequenceManager, AFamilyWithoutSetupSequenceIsNotSelected)
{
    SequenceRun run;
    std::string definition = smallDefinition();
    const std::string familyDefault = "<SetupSequence deviceFamily=\"default\" sequenceID=\"10\"/>";
    // If the test data loses this exact element, find returns npos and replace throws
    // std::out_of_range. The test then fails here and does not run on with an unchanged
    // definition.
    definition.replace(definition.find(familyDefault), familyDefault.size(),
                       "<SetupSequence deviceFamily=\"WirelessLAN\" sequenceID=\"10\"/>");
    run.writeDefinition("klres306.dat", definition);
    ASSERT_EQ(run.start(), 0);
    run.listener.clear();
    // The printer is made for "WiredLAN", while the definition now serves "WirelessLAN" only and
    // has no default. The record is created, but the target stays empty and one internal error is
    // reported.
    ASSERT_NE(run.selectPrinter("00:00:00:00:77:01"), nullptr);
    EXPECT_EQ(run.facade.GetTargetNIFInfo(), nullptr);
    ASSERT_EQ(run.listener.count(), 1u);
    // Searching backwards from position 0 tests for a prefix, so the number after it is left open.
    EXPECT_EQ(run.listener.lines()[0].rfind("OnInternalError ", 0), 0u);
    EXPECT_EQ(run.manager().ConnectSetupSequence(nullptr), KLHBK_RESULT_INVALID_PARAMETER);
}

TEST(HBKAppSequenceManager, TheModifiedMarkOfASetupValue)
{
    SequenceRun run;
    ASSERT_EQ(run.start(), 0);
    CHBKAppSequenceManager& m = run.manager();
    // A value without a mark, and even a run without a printer, reads as not modified.
    EXPECT_FALSE(m.IsSetupValueModify("KLPC.00_0094.SSID"));
    m.SetSetupValueModify("KLPC.00_0094.SSID", true); // no printer: nothing to mark
    CKLHBKNIFInfo* printer = run.selectPrinter("00:00:00:00:78:01");
    ASSERT_NE(printer, nullptr);
    m.SetSetupValueModify("KLPC.00_0094.SSID", true); // no such value: nothing is made
    // Asking with false does not create the property. With true this check would make the very
    // value whose absence it tests.
    EXPECT_EQ(printer->getSetupProperty("KLPC.00_0094.SSID", false), nullptr);
    setPending(*printer, "KLPC.00_0094.SSID", "HomeNet");
    m.SetSetupValueModify("KLPC.00_0094.SSID", true);
    EXPECT_TRUE(m.IsSetupValueModify("KLPC.00_0094.SSID"));
    // The facade and the manager read the same mark, so setting it through one is seen through the
    // other.
    EXPECT_TRUE(run.facade.IsSetupValueModify("KLPC.00_0094.SSID"));
    m.SetSetupValueModify("KLPC.00_0094.SSID", false);
    EXPECT_FALSE(m.IsSetupValueModify("KLPC.00_0094.SSID"));
}

// The choice is followed down to real files: the sandbox's own definitions are used, not the small
// test definition. A file must open under the chosen name, build its base sequence and have a
// setup sequence for the family asked for.
TEST(HBKAppSequenceManager, EveryChosenShippedDefinitionOpensAndBuilds)
{
    const struct {
        const char* app;
        const char* product;
        const char* destination;
        const char* connection;
        bool singleScanner;
        const char* file;
    } rows[] = {
        {"1", "0", "0", "3", false, "klres305.dat"},  {"0", "0", "0", "2", false, "klres306.dat"},
        {"0", "0", "1", "3", false, "klres307.dat"},  {"0", "1", "0", "3", false, "klres308.dat"},
        {"0", "2", "1", "2", false, "klres308.dat"},  {"0", "0", "0", "8", false, "klres309.dat"},
        {"0", "1", "0", "5", false, "klres311.dat"},  {"0", "0", "0", "9", false, "klres312.dat"},
        {"0", "1", "0", "6", false, "klres313.dat"},  {"0", "1", "0", "7", false, "klres314.dat"},
        {"0", "2", "0", "7", false, "klres314.dat"},  {"0", "0", "0", "10", false, "klres315.dat"},
        {"0", "1", "0", "10", false, "klres315.dat"}, {"0", "0", "0", "10", true, "klres316.dat"},
        {"0", "2", "0", "11", false, "klres320.dat"},
    };
    // The device type is a start parameter, so the single-scanner row needs a facade of its own.
    // Modes 0 and 10 with product 0 give klres315 in the first pass and klres316 in the second.
    for (bool singleScanner : {false, true}) {
        platform::ScopedVirtualClock clock;
        SandboxRoot root; // the built definitions
        RecordingListener listener;
        CKLHBK facade;
        KLHBK_InitializeParam param = paramsFor(root, &listener);
        param.deviceType = singleScanner ? 1 : 0;
        ASSERT_EQ(startFacade(facade, param, listener), 0);
        CHBKAppSequenceManager& m = *facade.GetAppSequenceManager();
        for (const auto& row : rows) {
            // Rows for the other kind of device are left out, because the manager takes that flag
            // from its facade and not from the info map.
            if (row.singleScanner != singleScanner)
                continue;
            SCOPED_TRACE(row.file);
            // The sequence is handed the address of this map, so the map is declared before the
            // sequence and outlives it.
            const std::map<CKLString, CKLString> info = {{"AppMode", row.app},
                                                         {"ProductType", row.product},
                                                         {"DestinationCode", row.destination},
                                                         {"ConnectionType", row.connection}};
            IKLStream* stream = m.CreateSequenceInfoStream(info);
            ASSERT_NE(stream, nullptr);
            EXPECT_EQ(std::string(stream->GetStreamName()), (root.folder() / "Framework" / row.file).string());
            stream->Destroy();
            // A separate sequence is built for each row, so the one the facade started with stays
            // as it is. Manager, procedure provider and info map are set before the base sequence
            // is created, and the setup sequence is connected after it.
            CESSequence sequence;
            sequence.SetSequenceManager(&m);
            sequence.SetProcProvider(&m);
            sequence.SetSequenceInfoMap(&info);
            EXPECT_EQ(sequence.CreateBaseSequence(), ES_RESULT_SUCCESS);
            EXPECT_EQ(sequence.ConnectSetupSequence("MultipleLAN"), ES_RESULT_SUCCESS);
        }
    }
}
