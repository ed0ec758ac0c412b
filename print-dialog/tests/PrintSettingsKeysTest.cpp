// The plug-in's own keys in the job's print settings.
#include "CalderinTestSupport.h"

#include <calderin/CDRXV2PMObjectManager.h>

#include <platform/print/DestinationSession.h>

using namespace calderin_test;

namespace {

// These tests open the dialog on model data whose options and choices they set, then read what the
// plug-in left in the host's print settings. The fixture's open puts both into the standard model
// data, and key reads one of the plug-in's own entries back from the callback. The callback stands
// for the host, so whatever a test wants found there, old names or a session, goes in before
// opening. Two tests run several cases and take a fresh callback for each, so that no case sees
// the settings of the one before.
class PrintSettingsKeys : public DialogTest {
protected:
    OSStatus open(platform::Value options, platform::Value choices)
    {
        auto data = standardModelData();
        data.get("Options").set("0", options);
        data.set("Settings", choices);
        return openWith(data);
    }
    platform::Value key(const char* name)
    {
        // A key that was not written reads as null, which the tests use to prove absence.
        return callback->m_printSettings.get(std::string("NORVO.PrintModule.Setting.") + name);
    }
};

TEST_F(PrintSettingsKeys, ANewPrintSettingsGetsThePrinterNameAndTheApplicationRectangles)
{
    ASSERT_EQ(open(platform::Value::array({ "NVIJ_PSrc" }), platform::Value::dictionary({ { "NVIJ_PSrc", "4" } })), 0);
    EXPECT_EQ(key("PrinterName"), platform::Value("C208(4,0)")) << "without the ISNm option the name ends in 0";
    EXPECT_TRUE(key("PrinterBaseName").isNull());
    // The edges are compared as text with fourteen decimals, so a change in number formatting
    // fails here even when the paper size is still right.
    EXPECT_EQ(key("ApplicationPaperRect"),
        platform::Value::array(
            { "0.00000000000000", "0.00000000000000", "842.00000000000000", "595.00000000000000" }));
    EXPECT_TRUE(key("SystType").isInteger());
    EXPECT_EQ(key("Encoding"), platform::Value::integer(0));
}

TEST_F(PrintSettingsKeys, APresentBaseNameIsRenewedAndThePrinterNameWithIt)
{
    // Both names are put in before opening. The old pair (1,2) must give way to the choices made
    // now, 4 for NVIJ_PSrc and 3 for NVIJ_ISNm, which gives C208(4,3).
    callback->m_printSettings.set("NORVO.PrintModule.Setting.PrinterBaseName", "Old");
    callback->m_printSettings.set("NORVO.PrintModule.Setting.PrinterName", "C208(1,2)");
    ASSERT_EQ(open(platform::Value::array({ "NVIJ_PSrc", "NVIJ_ISNm" }),
                  platform::Value::dictionary({ { "NVIJ_PSrc", "4" }, { "NVIJ_ISNm", "3" } })),
        0);
    EXPECT_EQ(key("PrinterBaseName"), platform::Value("C208"));
    EXPECT_EQ(key("PrinterName"), platform::Value("C208(4,3)")) << "a stale name would load the defaults next time";
    std::string name;
    EXPECT_EQ(settings().getPMObjectManager()->createPrinterName(name), 0);
    EXPECT_EQ(name, "C208(4,3)");
}

TEST_F(PrintSettingsKeys, APreviewOrABookletSendsThePrinterJobToItsPDFWorkflow)
{
    // A preview option that is present settles the question even when it is off: with NVIJ_PPrv at
    // 0, booklet 1 and a named workflow still leave the job with the printer. A booklet without a
    // workflow name is no error, but a name holding a path is refused with -50 and the destination
    // stays unchanged.
    const struct {
        const char* name;
        std::vector<const char*> options;
        platform::Value choices;
        const char* workflowApp;
        OSStatus status;
        const char* location; // none: the job stays with the printer
    } cases[] = {
        { "preview on", { "NVIJ_PPrv" }, platform::Value::dictionary({ { "NVIJ_PPrv", "1" } }), nullptr, 0,
            "file:///Library/PDF%20Services/Norvo%20Print%20Preview" },
        { "preview off", { "NVIJ_PPrv", "NVIJ_Bklt" },
            platform::Value::dictionary({ { "NVIJ_PPrv", "0" }, { "NVIJ_Bklt", "1" } }), "Booklet", 0, nullptr },
        { "booklet", { "NVIJ_Bklt" }, platform::Value::dictionary({ { "NVIJ_Bklt", "2" } }), "Booklet Maker", 0,
            "file:///Library/PDF%20Services/Booklet%20Maker" },
        { "no booklet", { "NVIJ_Bklt" }, platform::Value::dictionary({ { "NVIJ_Bklt", "0" } }), "Booklet", 0, nullptr },
        { "booklet without a workflow", { "NVIJ_Bklt" }, platform::Value::dictionary({ { "NVIJ_Bklt", "1" } }),
            nullptr, 0, nullptr },
        { "a workflow name with a folder", { "NVIJ_Bklt" }, platform::Value::dictionary({ { "NVIJ_Bklt", "1" } }),
            "../../../usr/bin/tool", -50, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        callback = platform::makeRef<FakeCallback>();
        auto destination = platform::makeRef<platform::print::DestinationSession>();
        // The session has to be in the callback before the dialog opens; updateDestination later
        // changes this same object, which the test keeps a reference to.
        callback->m_session = destination;
        auto data = standardModelData();
        auto options = platform::Value::array();
        for (const char* option : c.options)
            options.append(option);
        data.get("Options").set("0", options);
        data.set("Settings", c.choices);
        if (c.workflowApp)
            data.get("MachineAttributes").set("NVIJPDFWorkflowAppName", c.workflowApp);
        ASSERT_EQ(openWith(data), 0);
        EXPECT_EQ(settings().getPMObjectManager()->updateDestination(), c.status);
        if (c.location) {
            EXPECT_EQ(destination->destinationType(), platform::print::DestinationSession::DestinationType::ProcessPDF);
            // The location is a URL, so blanks in the workflow's name arrive as %20.
            EXPECT_EQ(destination->destinationLocation(), c.location);
        } else {
            EXPECT_EQ(destination->destinationType(), platform::print::DestinationSession::DestinationType::Printer);
        }
        // Ends this case's system before the next pass replaces the callback.
        system.reset();
    }
}

TEST_F(PrintSettingsKeys, TheDoubleSidedSettingGivesTheSystemsDuplexMode)
{
    for (int value = 0; value <= 3; ++value) {
        SCOPED_TRACE(value);
        callback = platform::makeRef<FakeCallback>();
        ASSERT_EQ(open(platform::Value::array(), platform::Value::dictionary({ { "NVIJ_DSPT", std::to_string(value) } })),
            0);
        // The system's modes count from 1 and the setting from 0, so 0 gives 1 and 3 gives 4. A
        // setting of 4 has no mode and makes opening fail.
        EXPECT_EQ(callback->m_printSettings.get("com.apple.print.PrintSettings.PMDuplexing"),
            platform::Value::integer(value + 1));
        system.reset();
    }
    callback = platform::makeRef<FakeCallback>();
    EXPECT_NE(open(platform::Value::array(), platform::Value::dictionary({ { "NVIJ_DSPT", "4" } })), 0);
    EXPECT_TRUE(key("ApplicationPaperRect").isNull()) << "the failure ends the event before the rectangles";
}

} // namespace
