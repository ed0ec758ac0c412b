// The sheets that answer the bundle's questions: what each sends, how the bundle's end closes them with
// its code, rejections that keep them open, and the time-out of a bundle that never ends the task.
#include <testing/assistant/ConnectTestSupport.h>

#include <connect/ZULIPAddressSettingSheetController.h>
#include <connect/ZULIPTextField.h>
#include <connect/ZULPrinterListSheetController.h>
#include <connect/ZULPrinterPasswordSheetController.h>
#include <connect/ZULStorageSettingSheetController.h>

#include <torvane/ZULNetworkSetting.h>
#include <torvane/ZULPrinter.h>

#include <platform/ui/Alert.h>
#include <platform/ui/UserEvents.h>

namespace {

using namespace connecttest;
using platform::ui::UserEvents;

class ZULConnectionSheets : public ConnectUITest {
protected:
    void SetUp() override
    {
        ConnectUITest::SetUp();
        showMainWindow();
        // Every control message is answered by the end of the task, echoing the message's code.
        script(Value::dictionary({ { "Rules",
            Value::array({ rule(match({ { "TaskState", "4" } }), { reply(3, 102, 1) }, true),
                rule(match({ { "TaskState", "5" } }), { reply(3, 102, 1) }, true),
                rule(match({ { "TaskState", "6" } }), { reply(3, 103, 1) }, true) }) } }));
        m_client->startConnectionWithSequence(38);
    }
    template <class Sheet> void show(const std::shared_ptr<Sheet>& sheet)
    {
        m_sheet = sheet;
        m_code.reset();
        ASSERT_TRUE(sheet->showSheetWithCompletionHandler([this](long code) { m_code = code; }));
        platform::RunLoop::current().runUntilIdle();
    }
    platform::ui::Window& sheetWindow() { return *m_window->attachedSheet(); }
    void click(std::string_view identifier)
    {
        auto clicked = UserEvents::click(sheetWindow(), identifier);
        ASSERT_TRUE(clicked) << identifier << ": " << clicked.error().describe();
        platform::RunLoop::current().runUntilIdle();
    }

    std::shared_ptr<ZULBaseSheetController> m_sheet;
    std::optional<long> m_code;
};

TEST_F(ZULConnectionSheets, IPAddressSheetUnlocksSendsAndShowsTheRejectedField)
{
    auto current = std::make_shared<ZULNetworkSetting>();
    current->mode = ZULNetworkSetting::Manual;
    current->ipAddress = "192.168.0.20";
    current->subnetMask = "255.255.255.0";
    current->gateway = "192.168.0.1";
    auto defaults = std::make_shared<ZULNetworkSetting>();
    defaults->mode = ZULNetworkSetting::Automatic;
    auto sheet = ZULIPAddressSettingSheetController::initWithNetworkSetting(current, defaults);
    show(sheet);
    EXPECT_FALSE(UserEvents::click(sheetWindow(), "auto")) << "locked until the user unlocks it";
    click("change");
    EXPECT_TRUE(sheet->isButtonRestore()) << "Yes to the question unlocks the setting";
    click("change");
    EXPECT_EQ(sheet->selectedMode(), unsigned(ZULNetworkSetting::Automatic)) << "Undo fills in the default";

    struct Case {
        std::int64_t code;
        const char* message;
    };
    const Case cases[] = { { -2000, "MSG_ILLEGAL_IP" }, { -2001, "MSG_ILLEGAL_SUBNET" }, { -2005, "MSG_ILLEGAL_GATEWAY_PARE" },
        { -1999, "" }, { -2006, "" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        m_alerts.clear();
        m_client->messageFromWispel(reply(3, 102, -1, static_cast<int>(c.code)));
        ASSERT_EQ(m_alerts.size(), 1u);
        EXPECT_EQ(m_alerts[0], std::string(c.message).empty() ? "" : ZULBaseViewController::localizedString(c.message, "NWSettingTCPIPError"));
        EXPECT_FALSE(m_code) << "a rejection keeps the sheet open";
    }
    click("manual");
    ASSERT_TRUE(UserEvents::typeText(sheetWindow(), "ipAddress4", "7"));
    click("right");
    auto answer = sent().back();
    EXPECT_EQ(answer.get("TaskState"), Value("4"));
    EXPECT_EQ(answer.get("AutoIP"), Value("false"));
    EXPECT_EQ(answer.get("IPAddress"), Value("192.168.0.7")) << "an empty default address leaves the field as it was";
    EXPECT_EQ(answer.get("RestoreTCPIPSetting"), Value("true"));
    advance(0.1);
    EXPECT_EQ(m_code, 1) << "the bundle's end carries the sheet's own code";
}

// Each address row of the TCP/IP sheet is captioned, greyed with its field while the setting is locked.
TEST_F(ZULConnectionSheets, IPAddressRowsAreCaptioned)
{
    auto current = std::make_shared<ZULNetworkSetting>();
    current->mode = ZULNetworkSetting::Manual;
    auto sheet = ZULIPAddressSettingSheetController::initWithNetworkSetting(current, std::make_shared<ZULNetworkSetting>());
    show(sheet);
    struct Row {
        const char* label;
        const char* key;
    };
    const Row rows[] = { { "ipLabel", "LABEL_TCPIP_IP" }, { "subnetLabel", "LABEL_TCPIP_SUBNET" }, { "gatewayLabel", "LABEL_TCPIP_GATEWAY" } };
    auto captions = [&](platform::ui::Color color) {
        for (const auto& row : rows) {
            SCOPED_TRACE(row.label);
            auto* caption = sheetWindow().findView<platform::ui::TextField>(row.label);
            ASSERT_TRUE(caption);
            EXPECT_FALSE(caption->stringValue().empty());
            EXPECT_EQ(caption->stringValue(), ZULBaseViewController::localizedString(row.key, "NWSettingTCPIP"));
            EXPECT_EQ(caption->textColor(), color);
        }
    };
    captions(platform::ui::Color::disabledControlText());
    click("change");
    captions(platform::ui::Color::controlText());
}

TEST_F(ZULConnectionSheets, BackAndCancelEndTheSheetWithZero)
{
    for (const char* button : { "left", "cancel" }) {
        SCOPED_TRACE(button);
        m_client->messageFromWispel(reply(3, 103, 3));
        show(ZULStorageSettingSheetController::initWithMode(0));
        click(button);
        advance(0.1);
        EXPECT_EQ(m_code, 0);
        EXPECT_EQ(sent().back().get("RefconForApp"), Value(0));
    }
}

TEST_F(ZULConnectionSheets, StorageSheetSendsTheChosenAttribute)
{
    auto sheet = ZULStorageSettingSheetController::initWithMode(0);
    show(sheet);
    EXPECT_EQ(sheet->mode(), 0) << "read-only selected";
    click("right");
    EXPECT_EQ(sent().back().get("StorageAttribute"), Value("0"));
    advance(0.1);
    EXPECT_EQ(m_code, 1);
}

TEST_F(ZULConnectionSheets, WrongAdministratorPasswordKeepsTheSheetOpen)
{
    auto sheet = ZULBaseSheetController::make<ZULPrinterPasswordSheetController>();
    show(sheet);
    ASSERT_TRUE(UserEvents::typeText(sheetWindow(), "password", "0123456789012345678901"));
    click("right");
    EXPECT_EQ(sent().back().get("Password").toString().size(), 20u) << "at most 20 characters";
    m_client->messageFromWispel(reply(3, 104, -1, -1));
    EXPECT_EQ(m_alerts.size(), 1u);
    EXPECT_FALSE(m_code);
}

TEST_F(ZULConnectionSheets, PrinterListSendsTheChosenPrinterAndWaitsForTheEnd)
{
    ZULPrinterList printers { ZULPrinter::initWithProductName("A", 1, "001122334455", "10.0.0.2"),
        ZULPrinter::initWithProductName("B", 3, "AABBCCDDEEFF", "10.0.0.3") };
    auto sheet = ZULPrinterListSheetController::initWithDataSource(printers, ZULPrinterListSheetController::SetupMode);
    std::shared_ptr<ZULPrinter> chosen;
    m_sheet = sheet;
    ASSERT_TRUE(sheet->showSheet([&](const std::shared_ptr<ZULPrinter>& printer) { chosen = printer; }, [](long) { }));
    EXPECT_FALSE(UserEvents::click(sheetWindow(), "right")) << "Next waits for a row";
    auto* table = sheet->tableView().get();
    EXPECT_EQ(table->objectValue(*table->columnWithIdentifier("type"), 1), Value("")) << "type 3 has no text";
    ASSERT_TRUE(UserEvents::clickTableCell(sheetWindow(), "printers", 1, "name"));
    click("right");
    EXPECT_EQ(sent().back().get("MACAddress"), Value("AABBCCDDEEFF"));
    advance(0.1);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->productName, "B");
}

// Probe results that arrive while the list is up: the selection stays on its printer wherever its row
// goes, and once Next was clicked neither the list nor the buttons change until the bundle ends the task.
TEST_F(ZULConnectionSheets, ProbeRefreshesKeepTheSelectedPrinterAndTheSentAnswer)
{
    auto printer = [](const char* name, const char* mac) { return ZULPrinter::initWithProductName(name, 1, mac, "10.0.0.9"); };
    auto sheet = ZULPrinterListSheetController::initWithDataSource(
        { printer("A", "0000000000AA"), printer("B", "0000000000BB") }, ZULPrinterListSheetController::SetupMode);
    std::shared_ptr<ZULPrinter> chosen;
    m_sheet = sheet;
    ASSERT_TRUE(sheet->showSheet([&](const std::shared_ptr<ZULPrinter>& found) { chosen = found; }, [](long) { }));
    ASSERT_TRUE(UserEvents::clickTableCell(sheetWindow(), "printers", 1, "name"));
    auto* table = sheet->tableView().get();
    auto selectedName = [&] {
        auto row = table->selectedRow();
        return row < 0 ? std::string("none") : table->objectValue(*table->columnWithIdentifier("name"), row).asString();
    };

    sheet->printerDidProbed({ printer("C", "0000000000CC"), printer("B", "0000000000BB"), printer("A", "0000000000AA") });
    EXPECT_EQ(selectedName(), "B") << "the selection follows its printer to its new row";
    EXPECT_TRUE(sheet->rightButton()->isEnabled());
    sheet->printerDidProbed({ printer("C", "0000000000CC") });
    EXPECT_EQ(selectedName(), "none") << "a printer that is gone takes the selection with it";
    EXPECT_FALSE(sheet->rightButton()->isEnabled());

    ASSERT_TRUE(UserEvents::clickTableCell(sheetWindow(), "printers", 0, "name"));
    click("right");
    sheet->printerDidProbed({ printer("D", "0000000000DD"), printer("C", "0000000000CC") });
    EXPECT_FALSE(sheet->rightButton()->isEnabled()) << "the answer was sent";
    EXPECT_FALSE(sheet->leftButton()->isEnabled());
    EXPECT_EQ(selectedName(), "C");
    advance(0.1);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->productName, "C");
    EXPECT_EQ(sent().back().get("MACAddress"), Value("0000000000CC"));
}

// A bundle that never ends the task: the sheet closes by itself, as cancelled.
TEST_F(ZULConnectionSheets, SheetWithoutAnEndClosesAfterTheTimeOut)
{
    script(Value::dictionary());
    show(ZULStorageSettingSheetController::initWithMode(1));
    click("right");
    advance(59);
    EXPECT_FALSE(m_code);
    advance(1);
    EXPECT_EQ(m_code, 0);
}

TEST(ZULIPTextField, FourPartsOfDigits)
{
    ZULIPTextField field;
    field.setFrame({ 0, 0, 200, 24 });
    EXPECT_EQ(field.stringValue(), "0.0.0.0");
    field.setStringValue("192.168.0.10");
    EXPECT_EQ(field.stringValue(), "192.168.0.10");
    for (const char* unchanged : { "10.0.0", "a.b.c.d", "1.2.3.4444", "" }) {
        field.setStringValue(unchanged);
        EXPECT_EQ(field.stringValue(), "192.168.0.10") << unchanged;
    }
    auto& last = *field.parts()[3];
    ASSERT_TRUE(last.replaceText("2x55"));
    EXPECT_EQ(last.stringValue(), "255") << "digits only, three at most";
    ASSERT_TRUE(last.replaceText("9999"));
    EXPECT_EQ(last.stringValue(), "999");
    EXPECT_EQ(field.stringValue(), "192.168.0.255") << "a part counts at most 255";
    EXPECT_EQ(field.parts()[1]->frame().x, 2 + 49);
    field.setIsEnabled(false);
    EXPECT_FALSE(last.replaceText("1"));
}

} // namespace
