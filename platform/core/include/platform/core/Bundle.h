// Bundles: folders "X.bundle", "X.framework", "X.app" or "X.plugin" laid out as
//
//   Contents/Info.plist              information dictionary (CFBundleIdentifier, CFBundleExecutable, ...)
//   Contents/MacOS/<executable>      loadable code (a shared library)
//   Contents/Resources/...           resources that are the same in every language
//   Contents/Resources/<lang>.lproj  resources and string tables (<table>.strings) of one language
//
// A folder without "Contents" is read flat (Info.plist and Resources/ directly inside it).
//
// There is one Bundle object per folder for the life of the process, and a bundle's code, once loaded,
// is never unloaded, so addresses and objects handed out by it stay valid. Bundles are found by path,
// or by identifier among the bundles opened so far and those in the search folders (see searchFolders()).
// All members are thread-safe.
//
// Languages: a resource or string is looked for in the preferred languages first (each one exactly, then
// its language without region, "de-AT" -> "de"), then in "Base", the bundle's development region,
// English ("en", "English"), and last outside any .lproj folder.
//
// Principal class: a bundle's code exports one factory,
//   extern "C" platform::Object* SuiteCreatePrincipalObject(const char* className);
// which returns a new object of the named class with one reference that the caller owns, or nullptr for a
// name it does not know. Bundles write SUITE_EXPORT_PRINCIPAL_CLASSES(ClassA, ClassB) once to define it.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/Object.h>
#include <platform/core/UUID.h>
#include <platform/core/Value.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The signature of the factory a bundle's code exports under SUITE_PRINCIPAL_FACTORY_NAME.
extern "C" {
typedef platform::Object* (*SuitePrincipalFactory)(const char* className);
}
#define SUITE_PRINCIPAL_FACTORY_NAME "SuiteCreatePrincipalObject"

// A plug-in factory function, named in the Info.plist under CFPlugInFactories (see Bundle::plugInFactories).
// It returns a new instance implementing `typeID`, or nullptr; what the instance is belongs to the type.
extern "C" {
typedef struct SuiteUUIDBytes {
    unsigned char bytes[16];
} SuiteUUIDBytes;
typedef void* (*SuitePlugInFactory)(void* allocator, const SuiteUUIDBytes* typeID);
}

// Defines the factory for the listed classes (each derived from platform::Object, default-constructible).
// The Info.plist's class name matches a listed class by its full name ("ns::Cls") or its last part ("Cls").
#define SUITE_EXPORT_PRINCIPAL_CLASSES(...)                                                                            \
    extern "C" __attribute__((visibility("default"))) platform::Object* SuiteCreatePrincipalObject(                    \
        const char* className)                                                                                         \
    {                                                                                                                  \
        return ::platform::principal_detail::create<__VA_ARGS__>(className, #__VA_ARGS__);                              \
    }

namespace platform {

namespace principal_detail {

// Whether entry `index` of the comma-separated `names` (as the macro writes them) is `className`.
bool matchesName(std::string_view names, std::size_t index, const char* className);

template <class... Classes>
Object* create(const char* className, const char* names)
{
    static_assert((std::is_base_of_v<Object, Classes> && ...), "principal classes derive from platform::Object");
    if (!className)
        return nullptr;
    Object* created = nullptr;
    std::size_t index = 0;
    auto tryOne = [&]<class C>() {
        if (!created && matchesName(names, index, className))
            created = new C();
        ++index;
    };
    (tryOne.template operator()<Classes>(), ...);
    return created;
}

} // namespace principal_detail

class Bundle final : public Object {
public:
    static constexpr std::string_view errorDomain = "platform.bundle";
    enum ErrorCode : std::int64_t {
        NotFound = 1,         // no folder there, or no bundle with that identifier
        MalformedInfo = 2,    // Info.plist there but not a property-list dictionary
        NoExecutable = 3,     // no CFBundleExecutable, or no such file under Contents/MacOS
        LoadFailed = 4,       // the loader refused the executable (message: its text)
        NoFactory = 5,        // the executable exports no SuiteCreatePrincipalObject
        NoPrincipalClass = 6, // no class name given or in NSPrincipalClass, or the factory does not know it
        NoInstance = 7,       // a plug-in factory made nothing for the type asked for
    };

    // The bundle of a folder (a host path; resolve system paths through SystemRoot first). The same folder
    // always gives the same object.
    static Expected<Ref<Bundle>> open(const std::filesystem::path& folder);
    // As open(), with nullptr for failure.
    static Ref<Bundle> withPath(const std::filesystem::path& folder);
    // A bundle opened before or found in the search folders whose CFBundleIdentifier is `identifier`
    // (compared without regard to case); nullptr when there is none.
    static Ref<Bundle> withIdentifier(std::string_view identifier);
    // The program's own bundle: the ".app" holding the executable in Contents/MacOS, else the executable's folder.
    static Ref<Bundle> main();
    // Installs `bundle` as the program's own (tests of code that reads its resources from the main bundle);
    // nullptr makes main() look at the executable again.
    static void setMain(Ref<Bundle> bundle);

    // Folders searched by withIdentifier(), in order: those added here, the entries of $SUITE_BUNDLE_PATH
    // (separated by ':'), the build's bundle folder, the main bundle's Frameworks and PlugIns, and under the
    // system root "/Library/Frameworks", "/Library/Printers", "/Library/Application Support", "/Applications".
    // Each is searched a few folders deep, including the Frameworks and PlugIns of bundles inside.
    static void addSearchFolder(const std::filesystem::path& folder);
    static void removeSearchFolder(const std::filesystem::path& folder);
    static std::vector<std::filesystem::path> searchFolders();

    // The languages of the user, most wanted first ("de-DE", "en"): those set here, else the strings of the
    // array "AppleLanguages" in the program's standard user defaults, else from $LANGUAGE, $LC_ALL,
    // $LC_MESSAGES or $LANG; "en" when none says anything.
    static std::vector<std::string> preferredLanguages();
    // Sets the list for the process (tests); nullopt returns to the environment.
    static void setPreferredLanguages(std::optional<std::vector<std::string>> languages);

    const std::filesystem::path& path() const { return m_path; }
    // "Contents" of a bundle, the folder itself for a flat one.
    const std::filesystem::path& contentsPath() const { return m_contents; }
    std::filesystem::path resourcesPath() const { return m_contents / "Resources"; }
    // Contents/MacOS/<CFBundleExecutable>, when the Info.plist names one that exists.
    std::optional<std::filesystem::path> executablePath() const;

    // The information dictionary (frozen); an empty dictionary when the bundle has no Info.plist.
    const Value& infoDictionary() const { return m_info; }
    // A null Value when the key is not there.
    Value infoValue(std::string_view key) const { return m_info.get(key); }
    std::string identifier() const;
    // "CFBundleVersion" and "CFBundleShortVersionString"; empty when absent.
    std::string version() const;
    std::string shortVersion() const;
    // "CFBundleName", else the folder's name without extension.
    std::string name() const;
    // "CFBundleDevelopmentRegion", else "en".
    std::string developmentRegion() const;
    // "NSPrincipalClass"; empty when absent.
    std::string principalClassName() const;

    // The names of the bundle's ".lproj" folders, without the extension, sorted.
    std::vector<std::string> localizations() const;
    // The ".lproj" folders to look in for these languages, in order (see the top of this file); "" stands
    // for the resources outside any ".lproj" and is always last.
    std::vector<std::string> searchOrder(const std::vector<std::string>& languages) const;

    // The path of resource "name.type" ("name" alone when type is empty; type may begin with "."), in
    // Resources/<subFolder>/ of the languages' folders in search order. `language`, when given, goes
    // before the preferred languages. nullopt when there is none. Names with "/" or ".." are refused.
    std::optional<std::filesystem::path> pathForResource(std::string_view name, std::string_view type = {},
        std::string_view subFolder = {}, std::optional<std::string_view> language = {}) const;
    // Every resource of that type in Resources/<subFolder>/ outside the ".lproj" folders, sorted.
    std::vector<std::filesystem::path> pathsForResources(std::string_view type, std::string_view subFolder = {}) const;

    // The string of `key` in table `table` ("Localizable" when empty), looked for in each language's
    // "<table>.strings" in search order; `language`, when given, goes first. nullopt when no table has it.
    std::optional<std::string> findLocalizedString(std::string_view key, std::string_view table = {},
        std::optional<std::string_view> language = {}) const;
    // As findLocalizedString(), but gives `fallback` (or the key itself when fallback is empty) when no
    // translation exists.
    std::string localizedString(std::string_view key, std::string_view fallback = {}, std::string_view table = {},
        std::optional<std::string_view> language = {}) const;
    // One table of one ".lproj" folder ("" for outside them) as a dictionary of strings; NotFound when
    // there is no such file, the reader's error when it is malformed.
    Expected<Value> stringsTable(std::string_view table, std::string_view localization) const;

    // Loads the executable (once). Errors: NoExecutable, LoadFailed.
    Expected<void> load();
    bool isLoaded() const;
    // Address of a symbol of the executable, loading it first; nullptr when loading fails or there is none.
    void* symbol(const char* name);
    template <typename Function>
    Function function(const char* name)
    {
        return reinterpret_cast<Function>(symbol(name));
    }

    // A new object of the named class (the NSPrincipalClass when empty) through the bundle's factory,
    // loading the executable first. Errors: those of load(), NoFactory, NoPrincipalClass.
    Expected<Ref<Object>> createPrincipalObject(std::string_view className = {});

    // Plug-in factories as the Info.plist lists them:
    //   CFPlugInTypes:     { "<type UUID>": ["<factory UUID>", ...] }
    //   CFPlugInFactories: { "<factory UUID>": "<name of an exported SuitePlugInFactory>" }
    // The factories listed for `type`, in order; entries that are no UUIDs are skipped.
    std::vector<UUID> plugInFactories(const UUID& type) const;
    // Calls the factory's function with `type` (loading the code first). Errors: those of load(), NoFactory
    // when the factory is not in CFPlugInFactories or its function is not exported, NoInstance when it
    // makes nothing.
    Expected<void*> createPlugInInstance(const UUID& factory, const UUID& type, void* allocator = nullptr);

    std::string description() const override;

    struct State;

private:
    Bundle(std::filesystem::path path, std::filesystem::path contents, Value info);
    ~Bundle() override;

    std::filesystem::path m_path;
    std::filesystem::path m_contents;
    Value m_info;
    std::unique_ptr<State> m_state;
};

} // namespace platform
