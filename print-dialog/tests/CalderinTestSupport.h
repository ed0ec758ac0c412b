// What the plug-in's tests share: a sandbox system root with the driver's folders and bundles,
// the model data of the settings model, and a print dialog's callback object.
#pragma once

#include <calderin/CDRXV2CocoaPDESystem.h>
#include <calderin/CDRXV2LaunchService.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDEPanelObject.h>
#include <calderin/CDRXV2PDEView.h>
#include <calderin/CDRXV2SystemInterface.h>
#include <calderin/SystemMessages.h>

#include <nvijdm/NVIJDataManagerStandIn.h>

#include <platform/core/CompatibilityVersion.h>
#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>
#include <platform/core/TestHook.h>
#include <platform/core/Value.h>
#include <platform/print/PrintDialogPlugIn.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace calderin_test {

inline constexpr const char* driverBasePath = "/Library/Printers/NORVO/Dropline2/Driver";

// A fresh folder under the temporary folder, removed at the end.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        static std::atomic<int> counter { 0 };
        m_path = std::filesystem::temp_directory_path()
            / ("calderin-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TemporaryFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline void writeFile(const std::filesystem::path& path, const std::string& contents)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

// A bundle folder at a host path: Info.plist from `info`, and resource files relative to Resources/.
inline void writeBundle(
    const std::filesystem::path& folder, platform::Value info, const std::map<std::string, std::string>& resources = {})
{
    std::filesystem::create_directories(folder / "Contents" / "Resources");
    auto written = platform::PropertyList::writeFile(info, folder / "Contents" / "Info.plist");
    ASSERT_TRUE(written.hasValue());
    for (const auto& [name, contents] : resources)
        writeFile(folder / "Contents" / "Resources" / name, contents);
}

// The printing application's main bundle for the life of the guard.
class ScopedMainBundle {
public:
    ScopedMainBundle(const std::string& name, const std::string& identifier, const std::string& shortVersion)
    {
        writeBundle(m_folder.path() / (name + ".app"),
            platform::Value::dictionary({ { "CFBundleName", name }, { "CFBundleIdentifier", identifier },
                { "CFBundleShortVersionString", shortVersion } }));
        platform::Bundle::setMain(platform::Bundle::withPath(m_folder.path() / (name + ".app")));
    }
    ~ScopedMainBundle() { platform::Bundle::setMain(nullptr); }

private:
    TemporaryFolder m_folder;
};

// The pane entry of the driver's pane list.
inline platform::Value paneEntry(const std::string& identifier, const std::string& title, const std::string& nibName)
{
    return platform::Value::dictionary(
        { { "PaneIdentifier", identifier }, { "Title", title }, { "NibName", nibName } });
}

// Model data with the driver base path, a market with its help bundle, and two panes.
inline platform::Value standardModelData()
{
    auto attributes = platform::Value::dictionary({
        { "NVIJDriverBasePath", driverBasePath },
        { "APPrinterUtilityPath", "/Library/Printers/NORVO/Dropline2/Utility/NORVO Printer Utility4.app" },
        { "NVIJQOTModuleName", "QOT.bundle" },
        { "NVIJMachineBundleName", "C208.bundle" },
        { "NVIJCommandModuleName", "C208Cmd.bundle" },
        { "NVIJMarket", "B" },
        { "NVIJHelpBundleName", "DriverHelp.bundle" },
        { "NVIJHelpCategory", "Ordinary" },
        { "ModelName", "C208" },
        { "NVIJPPDCurrentLanguage", "en" },
        { "NVIJPaneInfo",
            platform::Value::array({ paneEntry("NVIJ_Pane_PrintSetting", "Print Settings", "PrintSetting_C208.nib"),
                paneEntry("NVIJ_Pane_ColorManagement", "Colour", "ColorManagement_C208.nib") }) },
    });
    return platform::Value::dictionary({
        { "MachineAttributes", attributes },
        { "PrinterID", "Office_Printer" },
        { "Settings", platform::Value::dictionary() },
        // Every driver has a paper source, a paper size and the mirror of the colour matching mode.
        { "Defaults",
            platform::Value::dictionary({ { "NVIJ_PSrc", "1" }, { "NVIJ_Size", "0" }, { "NVIJ_OSColMat", "0" } }) },
        { "Ranges", platform::Value::dictionary() },
        { "Options", platform::Value::dictionary({ { "0", platform::Value::array({ "NVIJ_PSrc", "NVIJ_Qual" }) } }) },
    });
}

// Driver choices by setting code, as the driver data manager keeps them: {"NVIJ_Qual": "3"}.
inline platform::Value driverChoices(std::initializer_list<std::pair<std::string, std::int64_t>> values)
{
    auto choices = platform::Value::dictionary();
    for (const auto& [code, value] : values)
        choices.set("NVIJ_" + code, std::to_string(value));
    return choices;
}

// Allowed choices by setting code: {"NVIJ_CMat": ["0"]}.
inline platform::Value driverRanges(
    std::initializer_list<std::pair<std::string, std::vector<std::int64_t>>> ranges)
{
    auto result = platform::Value::dictionary();
    for (const auto& [code, values] : ranges) {
        auto texts = platform::Value::array();
        for (auto value : values)
            texts.append(std::to_string(value));
        result.set("NVIJ_" + code, texts);
    }
    return result;
}

// The same from a dictionary of setting code -> number (or list of numbers).
inline platform::Value asDriverChoices(const platform::Value& byCode)
{
    auto choices = platform::Value::dictionary();
    for (const auto& [code, value] : byCode.asDictionary())
        choices.set("NVIJ_" + code, std::to_string(value.toInteger()));
    return choices;
}

inline platform::Value asDriverRanges(const platform::Value& byCode)
{
    auto ranges = platform::Value::dictionary();
    for (const auto& [code, values] : byCode.asDictionary()) {
        auto texts = platform::Value::array();
        for (const auto& value : values.asArray())
            texts.append(std::to_string(value.toInteger()));
        ranges.set("NVIJ_" + code, texts);
    }
    return ranges;
}

// Installs the model data for the life of the guard: the driver data manager stand-in's fixture, which
// the tests reach through modelDataOf() for the settings models made meanwhile (shared, so changes to
// either side show in both).
class ScopedModelData {
public:
    explicit ScopedModelData(platform::Value data)
    {
        NVIJDMStandIn_SetFixture(data.object());
        current() = std::move(data);
    }
    ~ScopedModelData()
    {
        NVIJDMStandIn_SetFixture(nullptr);
        current() = platform::Value::dictionary();
    }
    // The model data installed now (an empty dictionary without a guard).
    static platform::Value& current()
    {
        static platform::Value data = platform::Value::dictionary();
        return data;
    }
};

class ScopedOSVersion {
public:
    explicit ScopedOSVersion(std::string version)
        : m_setting(std::make_shared<platform::CompatibilityOSVersionSetting>(std::move(version)))
    {
    }

private:
    platform::TestHook<platform::CompatibilityOSVersionSetting>::Scoped m_setting;
};

// The print dialog's side: a print session, and a record of what the plug-in told the dialog.
class FakeCallback final : public platform::print::PlugInCallback {
public:
    FakeCallback()
        : m_session(platform::makeRef<platform::print::PrintSession>())
    {
    }

    platform::Ref<platform::print::PrintSession> printSession() override { return m_session; }
    platform::Value pageFormat() override { return m_pageFormat; }
    platform::Value printSettings() override { return m_printSettings; }
    platform::Value PMPrinter() override { return "printer"; }
    platform::Value ppdFile() override { return m_ppd; }
    bool willChangePPDOptionKeyValue(const std::string& key, const std::string& choice) override
    {
        m_changes.push_back(key + "=" + choice);
        return m_acceptChanges;
    }
    void panelViewDidResize() override { ++m_resizes; }

    platform::Ref<platform::print::PrintSession> m_session;
    // A page format as the dialog hands it over: the paper's rectangles are always there (A4 here).
    platform::Value m_pageFormat = platform::Value::dictionary({
        { "com.apple.print.PaperInfo.PMUnadjustedPaperRect", platform::Value::array({ 0.0, 0.0, 842.0, 595.0 }) },
        { "com.apple.print.PaperInfo.PMUnadjustedPageRect", platform::Value::array({ 0.0, 0.0, 842.0, 595.0 }) },
    });
    platform::Value m_printSettings = platform::Value::dictionary();
    platform::Value m_ppd;
    bool m_acceptChanges = true;
    std::vector<std::string> m_changes;
    int m_resizes = 0;
};

// A sandbox root holding the driver's folders; the plug-in bundle with the given UI resources.
class DriverSandbox {
public:
    DriverSandbox()
        : m_root(m_folder.path())
    {
        // The driver data manager's framework, which the settings model must find (and load before 10.7).
        const auto framework = host("/Library/Printers/NORVO/Dropline2/Libraries/NVIJDataManager.framework");
        writeBundle(framework,
            platform::Value::dictionary({ { "CFBundleIdentifier", "com.norvo.print.NVIJDataManager" },
                { "CFBundleExecutable", "NVIJDataManager" } }));
        std::filesystem::create_directories(framework / "Contents" / "MacOS");
        std::filesystem::create_symlink(NVIJDM_STANDIN_LIBRARY, framework / "Contents" / "MacOS" / "NVIJDataManager");
    }

    std::filesystem::path host(const std::string& systemPath) const
    {
        return platform::SystemRoot::resolve(systemPath);
    }
    std::string pdeFolder() const { return std::string(driverBasePath) + "/PDE"; }

    void writePlugInBundle(const std::map<std::string, std::string>& uiResources = {})
    {
        writeResourceBundle(host(pdeFolder() + "/Calderin.plugin"), "com.norvo.print.Calderin.test", uiResources);
    }
    void writeMachineBundle(const std::map<std::string, std::string>& uiResources = {})
    {
        writeResourceBundle(
            host(std::string(driverBasePath) + "/Machine/C208.bundle"), "com.norvo.print.C208", uiResources);
    }
    static void writeResourceBundle(const std::filesystem::path& folder, const std::string& identifier,
        const std::map<std::string, std::string>& uiResources)
    {
        std::map<std::string, std::string> resources;
        for (const auto& [name, contents] : uiResources)
            resources.emplace("UIPluginResources/" + name, contents);
        writeBundle(folder,
            platform::Value::dictionary({ { "CFBundleIdentifier", identifier }, { "CFBundleVersion", "2.40" } }),
            resources);
    }

private:
    TemporaryFolder m_folder;
    platform::ScopedSystemRoot m_root;
};

// A pane system made through messages 5000 and 5001 as the entry object makes it, holding the panes the
// dialog would hold. Letting the panes go ends the system; one that has no panes is ended at the end.
class PaneSystem {
public:
    explicit PaneSystem(platform::Ref<FakeCallback> callback = platform::makeRef<FakeCallback>())
        : m_callback(std::move(callback))
    {
        SNSCocoaPDEInitializeData initialize {};
        initialize.mSize = sizeof initialize;
        initialize.mVersion = kDRXSystemMessageBlockVersion;
        EXPECT_EQ(
            CDRXV2SystemInterface::sendMessageToSystemC(kDRXSystemMessageCocoaPDEInitialize, &initialize, nullptr), 0);
        m_system = static_cast<CDRXV2CocoaPDESystem*>(initialize.mSystemP);
        m_serial = m_system->getSystemSerial();
        SNSCocoaPDEPanelsForTypeData block {};
        block.mSize = sizeof block;
        block.mVersion = kDRXSystemMessageBlockVersion;
        block.mSystemP = m_system;
        block.mHostP = m_callback.get();
        m_status = CDRXV2SystemInterface::sendMessageToSystemC(kDRXSystemMessageCocoaPDEPanelsForType, &block, nullptr);
        m_panels = platform::Value::adopt(block.mPanelsP);
    }
    ~PaneSystem()
    {
        m_panels = {};
        if (alive()) {
            SNSCocoaPDETerminateData block {};
            block.mSize = sizeof block;
            block.mVersion = kDRXSystemMessageBlockVersion;
            block.mSystemP = m_system;
            CDRXV2SystemInterface::sendMessageToSystemC(kDRXSystemMessageCocoaPDETerminate, &block, nullptr);
        }
    }

    bool alive() const { return CDRXV2System::liveSystem(m_system, m_serial) != nullptr; }
    CDRXV2CocoaPDESystem* operator->() const { return m_system; }
    CDRXV2CocoaPDESystem* get() const { return m_system; }
    OSStatus status() const { return m_status; }
    platform::Value& panels() { return m_panels; }
    // The pane at that index of the panes the system made.
    CDRXV2PDEPanelObject* panel(std::size_t index) const
    {
        return dynamic_cast<CDRXV2PDEPanelObject*>(m_panels.at(index).object());
    }
    FakeCallback& callback() const { return *m_callback; }

private:
    platform::Ref<FakeCallback> m_callback;
    CDRXV2CocoaPDESystem* m_system = nullptr;
    std::uint64_t m_serial = 0;
    OSStatus m_status = 0;
    platform::Value m_panels;
};

// The test double of the settings models' hooks, installed for the whole test program. It records each
// model's named operations (synchronisations, paper pushes, the helpers' steps), oldest first; an operation
// named in `failing` answers -50. A model's record starts anew at its "onInitialize", so a model made where
// an ended one lived never shows the older calls; that is also when it notes the model data the model was
// made over. It stands in for the printer of a model whose host attached none: the model data's
// "PrinterID" (text) names the queue and "PrinterPool" (bool) makes it a pool. `statusModels`, when set,
// makes every settings model's printer-status model in place of the model's own choice.
class CallLog final : public CDRXV2PDEDataManagerHooks {
public:
    static CallLog& shared()
    {
        static std::shared_ptr<CallLog> log(new CallLog);
        static platform::TestHook<CDRXV2PDEDataManagerHooks>::Scoped installed(log);
        return *log;
    }
    const std::vector<std::string>& calls(const CDRXV2PDEDataManager* model) { return m_calls[model]; }
    // The model data the model was made over; the data installed now for a model the log never saw.
    platform::Value dataOf(const CDRXV2PDEDataManager* model)
    {
        auto found = m_data.find(model);
        return found == m_data.end() ? ScopedModelData::current() : found->second;
    }
    std::vector<std::string> failing;
    std::function<platform::Ref<CDRXV2PrinterStatusDataManager>()> statusModels;

    OSStatus willRun(const CDRXV2PDEDataManager& model, std::string_view operation) override
    {
        auto& calls = m_calls[&model];
        if (operation == "onInitialize") {
            calls.clear();
            m_data[&model] = ScopedModelData::current();
        }
        calls.emplace_back(operation);
        for (const auto& name : failing)
            if (name == operation)
                return OSStatus(-50);
        return OSStatus(0);
    }
    std::optional<StandInPrinter> printerWithoutHost(const CDRXV2PDEDataManager& model) override
    {
        const auto data = dataOf(&model);
        const auto id = data.get("PrinterID");
        if (!id.isString())
            return std::nullopt;
        return StandInPrinter { id.asString(), data.get("PrinterPool").toBoolean(false) };
    }
    platform::Ref<CDRXV2PrinterStatusDataManager> makePrinterStatusModel(const CDRXV2PDEDataManager&,
        CDRXV2PrinterStatusDataManager::Kind) override
    {
        return statusModels ? statusModels() : nullptr;
    }

private:
    CallLog() = default;
    std::map<const CDRXV2PDEDataManager*, std::vector<std::string>> m_calls;
    std::map<const CDRXV2PDEDataManager*, platform::Value> m_data;
};
inline const bool callLogInstalled = (CallLog::shared(), true);

// The model data a settings model was made over (the driver data manager's fixture it reads).
inline platform::Value modelDataOf(const CDRXV2PDEDataManager* model)
{
    return CallLog::shared().dataOf(model);
}
inline platform::Value modelDataOf(const CDRXV2PDEDataManager& model)
{
    return modelDataOf(&model);
}

inline const std::vector<std::string>& callsOf(const CDRXV2PDEDataManager* model)
{
    return CallLog::shared().calls(model);
}

// The named operations that fail for the life of the guard.
class ScopedFailingCalls {
public:
    explicit ScopedFailingCalls(std::vector<std::string> names) { CallLog::shared().failing = std::move(names); }
    ~ScopedFailingCalls() { CallLog::shared().failing.clear(); }
    ScopedFailingCalls(const ScopedFailingCalls&) = delete;
    ScopedFailingCalls& operator=(const ScopedFailingCalls&) = delete;
};

// The message codes the driver data manager stand-in received so far, oldest first.
inline std::vector<std::uint32_t> standInMessages()
{
    std::vector<std::uint32_t> codes(NVIJDMStandIn_Messages(nullptr, 0));
    NVIJDMStandIn_Messages(codes.data(), codes.size());
    return codes;
}

// A test that opens the dialog over model data of its own, with a print dialog's callback it can
// prepare first.
class DialogTest : public ::testing::Test {
protected:
    DriverSandbox sandbox;
    std::optional<ScopedModelData> model;
    std::optional<PaneSystem> system;
    platform::Ref<FakeCallback> callback = platform::makeRef<FakeCallback>();

    void SetUp() override { sandbox.writePlugInBundle(); }
    void TearDown() override { system.reset(); }
    // Makes the pane system over `data`; a system already open is ended first.
    OSStatus openWith(platform::Value data)
    {
        system.reset();
        model.emplace(std::move(data));
        system.emplace(callback);
        return system->status();
    }
    CDRXV2PDEDataManager& settings() { return *(*system)->getPDEDataManager(); }
};

// The first pane as the dialog builds it over model data of the test's own, in a sandbox that outlives it,
// with its settings at hand.
class OpenPane {
public:
    // Ends a pane opened before; a failure shows as a test failure and no pane.
    void open(platform::Value data)
    {
        system.reset();
        model.reset();
        model.emplace(std::move(data));
        system.emplace();
        view = system->panel(0)->panelView();
        pane = dynamic_cast<CDRXV2PDEView*>(view.get());
        ASSERT_NE(pane, nullptr);
    }
    std::int64_t setting(const char* code) const
    {
        std::int64_t value = -1;
        EXPECT_EQ(system->get()->getPDEDataManager()->getDataByDataID(
                      UDRXV2DataTranslation::getDataIDFromString(code), value), 0);
        return value;
    }

    DriverSandbox sandbox;
    std::optional<ScopedModelData> model;
    std::optional<PaneSystem> system;
    std::shared_ptr<platform::ui::View> view;
    CDRXV2PDEView* pane = nullptr;
};

// Records the launches a test makes instead of starting anything.
struct LaunchRecorder {
    struct Launch {
        std::string identifier;
        std::optional<CDRXV2AEDescriptor> descriptor;
    };
    std::vector<Launch> launches;

    struct Recording final : CDRXV2Launcher {
        explicit Recording(std::vector<Launch>& into)
            : launches(into)
        {
        }
        bool launch(const std::string& identifier, const CDRXV2AEDescriptor* descriptor) override
        {
            launches.push_back({ identifier, descriptor ? std::optional(*descriptor) : std::nullopt });
            return true;
        }
        std::vector<Launch>& launches;
    };
    platform::TestHook<CDRXV2Launcher>::Scoped recording { std::make_shared<Recording>(launches) };
};

// The whole file as bytes; empty when it cannot be read.
inline std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A node of a driver-data menu tree: its setting, value, title and children, each only when given.
inline platform::Value node(const char* key, const char* value, const char* title = nullptr,
    platform::Value children = platform::Value())
{
    auto dictionary = platform::Value::dictionary({ { "DataID", key } });
    if (value)
        dictionary.set("DataValue", value);
    if (title)
        dictionary.set("Title", title);
    if (!children.isNull())
        dictionary.set("SubItems", children);
    return dictionary;
}

} // namespace calderin_test
