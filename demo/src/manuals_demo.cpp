// suite-demo-manuals: writes a small manual tree under the system root ($SUITE_SYSTEM_ROOT, which must be a
// sandbox folder), prints the catalogue the manuals launcher builds from it, then opens each manual of the
// current model and prints what the opener was handed (a recording opener: nothing is really opened) and
// where the usage counters were written.
#include <booklamp/BLManualType.h>
#include <booklamp/BooklampSettings.h>
#include <booklamp/CAppletDataManager.h>
#include <booklamp/CAppletLogManager.h>
#include <booklamp/CModelInfoManager.h>
#include <booklamp/UUtilityClass.h>

#include <platform/core/File.h>
#include <platform/core/Opener.h>
#include <platform/core/SystemRoot.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr const char* bundleIdentifier = "com.norvo.booklamp-demo";

struct Manual {
    const char* model; // folder name; "__" stands for "/" of the model name
    const char* deviceID;
    const char* type;
    const char* fileName;
    const char* contents;
};

// Two models; the second model's network guide is not installed, so it opens from the maker's web manuals.
constexpr Manual manuals[] = {
    { "NV-Demo 300", "NV-Demo 300", "opeg", "start.pdf", "%PDF-1.4 start here" },
    { "NV-Demo 300", "NV-Demo 300", "useg", "guide.pdf", "%PDF-1.4 user's guide" },
    { "NV-Demo 300", "NV-Demo 300", "netg", "network.pdf", "%PDF-1.4 network guide" },
    { "NV-Net 700__S", "NV-Net 700/S", "opeg", "start.pdf", "%PDF-1.4 start here" },
    { "NV-Net 700__S", "NV-Net 700/S", "netg", "network.pdf", nullptr },
};

constexpr const char* strings = R"(<?xml version="1.0" encoding="UTF-8"?>
<Localize>
  <STR5><EN>Start Here</EN></STR5>
  <STR6><EN>User's Guide</EN></STR6>
  <STR7><EN>Network Guide</EN></STR7>
  <STR9><EN>Setting up the printer</EN></STR9>
  <STR10><EN>Printing, copying and care</EN></STR10>
  <STR11><EN>Connecting the printer to a network</EN></STR11>
  <STR14><EN>The manual cannot be found.</EN></STR14>
</Localize>
)";

std::string infoXML(const Manual& manual)
{
    std::string name = UUtilityClass::displayNameOfDriverName(manual.model);
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ManualInfo>\n") + "  <DeviceID>" + manual.deviceID
        + "</DeviceID>\n  <DriverName>" + name + "</DriverName>\n  <ManualType>" + manual.type
        + "</ManualType>\n  <Language>EN</Language>\n  <FileName>" + manual.fileName + "</FileName>\n</ManualInfo>\n";
}

bool writeTree(const std::filesystem::path& manualRoot)
{
    for (const auto& manual : manuals) {
        auto folder = manualRoot / manual.model / manual.type / "EN";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error || !platform::File::writeAtomically(folder / "MANUINFO.XML", infoXML(manual))
            || (manual.contents && !platform::File::writeAtomically(folder / manual.fileName, manual.contents)))
            return false;
    }
    return true;
}

void printCatalogue(const platform::Value& catalogue, const std::filesystem::path& manualRoot)
{
    for (const auto& model : catalogue.keys()) {
        platform::Value entry = catalogue.get(model);
        std::printf("  %s (device ID %s)\n", model.c_str(), entry.get("DeviceID").toString().c_str());
        platform::Value buttons = entry.get("ManualButtonInfoArray");
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            platform::Value button = buttons.at(i);
            std::string path = button.get("ManualLaunchPath").toString();
            auto relative = std::filesystem::path(path).lexically_relative(manualRoot);
            std::printf("    %zu %-5s %-14s %s\n", i, button.get("ManualButtonType").toString().c_str(),
                button.get("ManualName").toString().c_str(),
                relative.empty() || path.front() != '/' ? path.c_str() : relative.c_str());
        }
    }
}

void openAll(platform::RecordingOpener& opener)
{
    auto model = CModelInfoManager::sharedManager();
    platform::Value buttons = UUtilityClass::getManualButtonInfoArray();
    std::printf("Opening the manuals of %s\n", model->mCurrentDriverName().c_str());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        std::string type = buttons.at(i).get("ManualButtonType").toString();
        const BLManualType* known = BLManualType::find(type);
        opener.clear();
        bool opened = UUtilityClass::OpenManual(static_cast<std::int64_t>(i),
            known ? std::optional<std::string>(known->countKey) : std::nullopt);
        auto handed = opener.opened();
        std::printf("  %s: %s\n", type.c_str(),
            opened && !handed.empty() ? ("opener got " + handed.front()).c_str() : "refused, nothing handed to the opener");
    }
}

void printWritten(const std::filesystem::path& root, const std::filesystem::path& folder)
{
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file())
            std::printf("  wrote %s\n", it->path().lexically_relative(root).c_str());
}

} // namespace

int main()
{
    auto root = platform::SystemRoot::root();
    if (root == "/") {
        std::fprintf(stderr, "suite-demo-manuals: set %s to a sandbox folder; it writes a manual tree there\n",
            platform::SystemRoot::environmentVariable);
        return 2;
    }
    BooklampSettings::Overrides overrides;
    overrides.bundleIdentifier = bundleIdentifier;
    overrides.defaultsDomain = bundleIdentifier;
    overrides.interfaceLanguageCode = "EN";
    overrides.localizeTablePath = root / "LOCALIZE.XML";
    overrides.alertPresenter = [](const std::string& message, int) { std::printf("  alert: %s\n", message.c_str()); };
    if (!platform::File::writeAtomically(*overrides.localizeTablePath, strings)) {
        std::printf("cannot write %s\n", overrides.localizeTablePath->c_str());
        return 1;
    }
    BooklampSettings::install(std::make_shared<BooklampSettings>(std::move(overrides)));
    auto opener = std::make_shared<platform::RecordingOpener>();
    platform::ScopedOpener scopedOpener(opener);

    auto manualRoot = BooklampSettings::shared()->manualRoot();
    if (!writeTree(manualRoot)) {
        std::printf("cannot write the manual tree under %s\n", manualRoot.c_str());
        return 1;
    }
    std::printf("Manual catalogue of %s\n", manualRoot.lexically_relative(root).c_str());
    auto model = CModelInfoManager::sharedManager();
    printCatalogue(model->mModelInfo(), manualRoot);
    std::printf("  current model: %s\n", model->mCurrentDriverName().c_str());

    // The usage collector's folders, which the launcher only writes into.
    auto summaryRoot = BooklampSettings::shared()->summaryFolderRoot();
    for (const char* deviceID : { "NV-Demo 300", "NV-Net 700/S" })
        if (auto folder = CAppletDataManager::pathComponentOfDeviceID(deviceID))
            std::filesystem::create_directories(summaryRoot / *folder);
    for (const char* driverName : { "NV-Demo 300", "NV-Net 700__S" }) {
        model->setCurrentDriverNameAndDeviceID(driverName);
        CAppletLogManager::sharedManager()->countupLaunch();
        openAll(*opener);
    }
    std::printf("Usage counters\n");
    printWritten(root, BooklampSettings::shared()->dataFolderRoot() / bundleIdentifier);
    printWritten(root, summaryRoot);

    BooklampSettings::install(nullptr);
    return 0;
}
