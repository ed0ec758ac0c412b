// Bundles: opening, finding, resources, localized strings and loaded code.
#include <platform/core/Bundle.h>

#include <platform/core/DynamicLibrary.h>
#include <platform/core/PropertyList.h>
#include <platform/core/StringsTable.h>
#include <platform/core/SystemRoot.h>
#include <platform/core/UserDefaults.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <dlfcn.h>
#include <map>
#include <mutex>

#include "SplitText.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Bounds of the search by identifier, so a huge or looping folder tree cannot stall it.
constexpr int maxSearchDepth = 4;
constexpr long maxSearchEntries = 20000;

Error bundleError(Bundle::ErrorCode code, std::string message)
{
    return Error(std::string(Bundle::errorDomain), code, std::move(message));
}

struct Registry {
    std::mutex mutex;
    std::map<std::string, Ref<Bundle>> byPath;
    std::vector<fs::path> addedFolders;
    std::optional<std::vector<std::string>> languages;
    Ref<Bundle> main;
    bool mainLooked = false;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

std::string lowercase(std::string_view text)
{
    std::string result(text);
    for (auto& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) { return lowercase(a) == lowercase(b); }

bool isBundleExtension(const fs::path& extension)
{
    return extension == ".bundle" || extension == ".framework" || extension == ".app" || extension == ".plugin";
}

// One name inside the bundle: no separators, no "..", not empty.
bool isPlainName(std::string_view name)
{
    return !name.empty() && name.find('/') == std::string_view::npos && name != "." && name != "..";
}

// A relative folder inside the bundle: no absolute path, no ".." component.
bool isInnerFolder(std::string_view folder)
{
    if (folder.starts_with("/"))
        return false;
    for (const auto& part : fs::path(folder)) {
        if (part == "..")
            return false;
    }
    return true;
}

// The language code a folder or locale name stands for, for comparing: "en_US" -> "en-us",
// "English" -> "en".
std::string canonicalLanguage(std::string_view name)
{
    static const std::map<std::string, std::string, std::less<>> legacyNames {
        { "english", "en" }, { "japanese", "ja" }, { "french", "fr" }, { "german", "de" }, { "spanish", "es" },
        { "italian", "it" }, { "dutch", "nl" }, { "portuguese", "pt" }, { "swedish", "sv" }, { "danish", "da" },
        { "finnish", "fi" }, { "norwegian", "nb" }, { "korean", "ko" }, { "russian", "ru" }, { "polish", "pl" },
    };
    std::string result = lowercase(name);
    std::replace(result.begin(), result.end(), '_', '-');
    if (auto legacy = legacyNames.find(result); legacy != legacyNames.end())
        return legacy->second;
    return result;
}

// "de_DE.UTF-8@euro" -> "de-DE"; empty for "C" and "POSIX".
std::string languageOfLocale(std::string_view locale)
{
    std::string name(locale.substr(0, locale.find_first_of(".@")));
    std::replace(name.begin(), name.end(), '_', '-');
    if (name == "C" || name == "POSIX")
        return {};
    return name;
}

std::vector<std::string> languagesFromEnvironment()
{
    std::vector<std::string> languages;
    auto add = [&](std::string_view locale) {
        std::string language = languageOfLocale(locale);
        if (!language.empty() && std::find(languages.begin(), languages.end(), language) == languages.end())
            languages.push_back(language);
    };
    if (const char* list = std::getenv("LANGUAGE")) {
        for (const auto& locale : detail::splitNonEmpty(list, ':'))
            add(locale);
    }
    for (const char* variable : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        if (const char* locale = std::getenv(variable); locale && *locale) {
            add(locale);
            break;
        }
    }
    if (languages.empty())
        languages.emplace_back("en");
    return languages;
}

Expected<Value> readInfo(const fs::path& contents)
{
    fs::path infoPath = contents / "Info.plist";
    std::error_code ec;
    if (!fs::exists(infoPath, ec))
        return Value::dictionary();
    auto info = PropertyList::readFile(infoPath);
    if (!info)
        return bundleError(Bundle::MalformedInfo, infoPath.string() + ": " + info.error().message());
    if (!info->isDictionary())
        return bundleError(Bundle::MalformedInfo, infoPath.string() + ": not a dictionary");
    return info;
}

fs::path contentsOf(const fs::path& folder)
{
    std::error_code ec;
    return fs::is_directory(folder / "Contents", ec) ? folder / "Contents" : folder;
}

std::string registryKey(const fs::path& folder)
{
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    return (ec ? folder : canonical).string();
}

std::vector<fs::path> environmentFolders()
{
    std::vector<fs::path> folders;
    if (const char* list = std::getenv("SUITE_BUNDLE_PATH")) {
        for (const auto& folder : detail::splitNonEmpty(list, ':'))
            folders.emplace_back(folder);
    }
    return folders;
}

// Looks for a bundle with `identifier` inside `folder`.
Ref<Bundle> searchFolder(const fs::path& folder, std::string_view identifier, int depth, long& budget)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (--budget <= 0)
            return nullptr;
        const fs::path& entry = it->path();
        std::error_code statusError;
        if (isBundleExtension(entry.extension()) && fs::is_directory(entry, statusError)) {
            fs::path contents = contentsOf(entry);
            auto info = readInfo(contents);
            if (info && equalIgnoringCase(info->get("CFBundleIdentifier").toString(), identifier)) {
                if (auto bundle = Bundle::open(entry))
                    return *bundle;
            }
            if (depth < maxSearchDepth) {
                for (const char* inner : { "Frameworks", "PlugIns" }) {
                    if (auto found = searchFolder(contents / inner, identifier, depth + 1, budget))
                        return found;
                }
            }
        } else if (depth < maxSearchDepth && it->is_directory(statusError) && !it->is_symlink(statusError)) {
            if (auto found = searchFolder(entry, identifier, depth + 1, budget))
                return found;
        }
    }
    return nullptr;
}

} // namespace

namespace principal_detail {

bool matchesName(std::string_view names, std::size_t index, const char* className)
{
    auto entries = detail::splitNonEmpty(names, ',');
    if (index >= entries.size())
        return false;
    std::string_view entry = entries[index];
    while (!entry.empty() && std::isspace(static_cast<unsigned char>(entry.front())))
        entry.remove_prefix(1);
    while (!entry.empty() && std::isspace(static_cast<unsigned char>(entry.back())))
        entry.remove_suffix(1);
    std::string_view wanted = className;
    if (entry == wanted)
        return true;
    size_t scope = entry.rfind("::");
    return scope != std::string_view::npos && entry.substr(scope + 2) == wanted;
}

} // namespace principal_detail

struct Bundle::State {
    std::mutex mutex;
    void* handle = nullptr;                      // the loaded executable, never closed
    std::map<std::string, Value> tables;         // "<localization>/<table>" -> dictionary, or null when unusable
    std::optional<std::vector<std::string>> localizations;
};

Bundle::Bundle(fs::path path, fs::path contents, Value info)
    : m_path(std::move(path))
    , m_contents(std::move(contents))
    , m_info(std::move(info))
    , m_state(std::make_unique<State>())
{
    m_info.freeze();
}

Bundle::~Bundle() = default;

Expected<Ref<Bundle>> Bundle::open(const fs::path& folder)
{
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec))
        return bundleError(NotFound, "no bundle folder at " + folder.string());
    std::string key = registryKey(folder);
    auto& reg = registry();
    {
        std::lock_guard lock(reg.mutex);
        if (auto known = reg.byPath.find(key); known != reg.byPath.end())
            return known->second;
    }
    fs::path path(key);
    fs::path contents = contentsOf(path);
    auto info = readInfo(contents);
    if (!info)
        return info.error();
    Ref<Bundle> bundle(new Bundle(path, contents, std::move(*info)), adoptRef);
    std::lock_guard lock(reg.mutex);
    // Another thread may have opened the same folder meanwhile; the first one stays.
    auto [entry, inserted] = reg.byPath.emplace(key, bundle);
    return entry->second;
}

Ref<Bundle> Bundle::withPath(const fs::path& folder)
{
    auto bundle = open(folder);
    return bundle ? *bundle : nullptr;
}

Ref<Bundle> Bundle::withIdentifier(std::string_view identifier)
{
    if (identifier.empty())
        return nullptr;
    auto& reg = registry();
    {
        std::lock_guard lock(reg.mutex);
        for (const auto& [path, bundle] : reg.byPath) {
            if (equalIgnoringCase(bundle->identifier(), identifier))
                return bundle;
        }
    }
    long budget = maxSearchEntries;
    for (const auto& folder : searchFolders()) {
        if (auto found = searchFolder(folder, identifier, 0, budget))
            return found;
    }
    return nullptr;
}

Ref<Bundle> Bundle::main()
{
    auto& reg = registry();
    {
        std::lock_guard lock(reg.mutex);
        if (reg.mainLooked)
            return reg.main;
    }
    std::error_code ec;
    fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    Ref<Bundle> found;
    if (!ec) {
        fs::path folder = executable.parent_path();
        if (folder.filename() == "MacOS" && folder.parent_path().filename() == "Contents")
            folder = folder.parent_path().parent_path();
        found = withPath(folder);
    }
    std::lock_guard lock(reg.mutex);
    reg.mainLooked = true;
    reg.main = found;
    return found;
}

void Bundle::setMain(Ref<Bundle> bundle)
{
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    reg.mainLooked = bundle != nullptr;
    reg.main = std::move(bundle);
}

void Bundle::addSearchFolder(const fs::path& folder)
{
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    if (std::find(reg.addedFolders.begin(), reg.addedFolders.end(), folder) == reg.addedFolders.end())
        reg.addedFolders.push_back(folder);
}

void Bundle::removeSearchFolder(const fs::path& folder)
{
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    std::erase(reg.addedFolders, folder);
}

std::vector<fs::path> Bundle::searchFolders()
{
    std::vector<fs::path> folders;
    {
        auto& reg = registry();
        std::lock_guard lock(reg.mutex);
        folders = reg.addedFolders;
    }
    for (auto& folder : environmentFolders())
        folders.push_back(std::move(folder));
#ifdef SUITE_BUILD_BUNDLE_DIR
    folders.emplace_back(SUITE_BUILD_BUNDLE_DIR);
#endif
    if (auto program = main()) {
        folders.push_back(program->contentsPath() / "Frameworks");
        folders.push_back(program->contentsPath() / "PlugIns");
    }
    for (const char* system : { "/Library/Frameworks", "/Library/Printers", "/Library/Application Support", "/Applications" })
        folders.push_back(SystemRoot::resolve(system));
    return folders;
}

std::vector<std::string> Bundle::preferredLanguages()
{
    {
        auto& reg = registry();
        std::lock_guard lock(reg.mutex);
        if (reg.languages)
            return *reg.languages;
    }
    // A program steers its own lookups by storing this default, as the print filter does for each job.
    std::vector<std::string> fromDefaults;
    Value stored = UserDefaults::standard().object("AppleLanguages");
    for (size_t i = 0; i < stored.size() && stored.isArray(); ++i) {
        if (Value language = stored.at(i); language.isString() && !language.asString().empty())
            fromDefaults.push_back(language.asString());
    }
    return fromDefaults.empty() ? languagesFromEnvironment() : fromDefaults;
}

void Bundle::setPreferredLanguages(std::optional<std::vector<std::string>> languages)
{
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    reg.languages = std::move(languages);
}

std::optional<fs::path> Bundle::executablePath() const
{
    std::string name = m_info.get("CFBundleExecutable").toString();
    // The name comes from the bundle's own file; it may not point outside the bundle.
    if (!isPlainName(name))
        return std::nullopt;
    std::error_code ec;
    for (const fs::path& candidate : { m_contents / "MacOS" / name, m_contents / name }) {
        if (fs::is_regular_file(candidate, ec))
            return candidate;
    }
    return std::nullopt;
}

std::string Bundle::identifier() const { return m_info.get("CFBundleIdentifier").toString(); }
std::string Bundle::version() const { return m_info.get("CFBundleVersion").toString(); }
std::string Bundle::shortVersion() const { return m_info.get("CFBundleShortVersionString").toString(); }
std::string Bundle::principalClassName() const { return m_info.get("NSPrincipalClass").toString(); }

std::string Bundle::name() const
{
    std::string name = m_info.get("CFBundleName").toString();
    return name.empty() ? m_path.stem().string() : name;
}

std::string Bundle::developmentRegion() const
{
    std::string region = m_info.get("CFBundleDevelopmentRegion").toString();
    return region.empty() ? "en" : region;
}

std::vector<std::string> Bundle::localizations() const
{
    std::lock_guard lock(m_state->mutex);
    if (!m_state->localizations) {
        std::vector<std::string> found;
        std::error_code ec;
        for (fs::directory_iterator it(resourcesPath(), ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code statusError;
            if (it->path().extension() == ".lproj" && it->is_directory(statusError))
                found.push_back(it->path().stem().string());
        }
        std::sort(found.begin(), found.end());
        m_state->localizations = std::move(found);
    }
    return *m_state->localizations;
}

std::vector<std::string> Bundle::searchOrder(const std::vector<std::string>& languages) const
{
    std::vector<std::string> available = localizations();
    std::vector<std::string> order;
    auto addMatches = [&](std::string_view wanted) {
        std::string canonical = canonicalLanguage(wanted);
        for (const auto& name : available) {
            if (canonicalLanguage(name) == canonical && std::find(order.begin(), order.end(), name) == order.end())
                order.push_back(name);
        }
    };
    // "zh-Hans-CN", then "zh-Hans", then "zh".
    auto addWithReductions = [&](std::string_view language) {
        std::string current = canonicalLanguage(language);
        while (!current.empty()) {
            addMatches(current);
            size_t dash = current.rfind('-');
            if (dash == std::string::npos)
                break;
            current.erase(dash);
        }
    };
    for (const auto& language : languages)
        addWithReductions(language);
    addMatches("Base");
    addWithReductions(developmentRegion());
    addMatches("en");
    order.emplace_back();
    return order;
}

namespace {

std::vector<std::string> languagesWith(std::optional<std::string_view> first)
{
    std::vector<std::string> languages;
    if (first && !first->empty())
        languages.emplace_back(*first);
    for (auto& language : Bundle::preferredLanguages())
        languages.push_back(std::move(language));
    return languages;
}

} // namespace

std::optional<fs::path> Bundle::pathForResource(std::string_view name, std::string_view type, std::string_view subFolder,
    std::optional<std::string_view> language) const
{
    if (type.starts_with("."))
        type.remove_prefix(1);
    std::string file = type.empty() ? std::string(name) : std::string(name) + "." + std::string(type);
    if (!isPlainName(name) || !isPlainName(file) || !isInnerFolder(subFolder))
        return std::nullopt;
    std::error_code ec;
    for (const auto& localization : searchOrder(languagesWith(language))) {
        fs::path folder = localization.empty() ? resourcesPath() : resourcesPath() / (localization + ".lproj");
        fs::path candidate = folder / subFolder / file;
        if (fs::exists(candidate, ec))
            return candidate;
    }
    return std::nullopt;
}

std::vector<fs::path> Bundle::pathsForResources(std::string_view type, std::string_view subFolder) const
{
    std::vector<fs::path> paths;
    if (!isInnerFolder(subFolder))
        return paths;
    if (type.starts_with("."))
        type.remove_prefix(1);
    std::error_code ec;
    for (fs::directory_iterator it(resourcesPath() / subFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& entry = it->path();
        if (entry.extension() == ".lproj")
            continue;
        if (type.empty() || entry.extension() == "." + std::string(type))
            paths.push_back(entry);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

Expected<Value> Bundle::stringsTable(std::string_view table, std::string_view localization) const
{
    if (!isPlainName(table) || (!localization.empty() && !isPlainName(localization)))
        return bundleError(NotFound, "bad table or localization name");
    fs::path folder = localization.empty() ? resourcesPath() : resourcesPath() / (std::string(localization) + ".lproj");
    fs::path file = folder / (std::string(table) + ".strings");
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return bundleError(NotFound, "no strings table " + file.string());
    return StringsTable::readFile(file);
}

std::optional<std::string> Bundle::findLocalizedString(std::string_view key, std::string_view table,
    std::optional<std::string_view> language) const
{
    std::string tableName = table.empty() ? "Localizable" : std::string(table);
    for (const auto& localization : searchOrder(languagesWith(language))) {
        std::string cacheKey = localization + "/" + tableName;
        Value strings;
        {
            std::lock_guard lock(m_state->mutex);
            auto cached = m_state->tables.find(cacheKey);
            if (cached != m_state->tables.end())
                strings = cached->second;
        }
        if (strings.isNull()) {
            // A missing or malformed table counts as empty; stringsTable() tells why.
            auto read = stringsTable(tableName, localization);
            strings = read ? read->freeze() : Value::dictionary().freeze();
            std::lock_guard lock(m_state->mutex);
            m_state->tables.emplace(cacheKey, strings);
        }
        if (Value text = strings.get(key); text.isString())
            return text.asString();
    }
    return std::nullopt;
}

std::string Bundle::localizedString(std::string_view key, std::string_view fallback, std::string_view table,
    std::optional<std::string_view> language) const
{
    if (auto found = findLocalizedString(key, table, language))
        return *found;
    return std::string(fallback.empty() ? key : fallback);
}

Expected<void> Bundle::load()
{
    std::lock_guard lock(m_state->mutex);
    if (m_state->handle)
        return {};
    auto executable = executablePath();
    if (!executable)
        return bundleError(NoExecutable, "bundle " + m_path.string() + " has no executable");
    DynamicLibrary library = DynamicLibrary::open(executable->string());
    if (!library)
        return bundleError(LoadFailed, library.error());
    // Objects and addresses the code hands out must outlive every Bundle handle, so it stays loaded.
    m_state->handle = library.release();
    return {};
}

bool Bundle::isLoaded() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->handle != nullptr;
}

void* Bundle::symbol(const char* name)
{
    if (!load())
        return nullptr;
    std::lock_guard lock(m_state->mutex);
    return dlsym(m_state->handle, name);
}

Expected<Ref<Object>> Bundle::createPrincipalObject(std::string_view className)
{
    if (auto loaded = load(); !loaded)
        return loaded.error();
    auto factory = function<SuitePrincipalFactory>(SUITE_PRINCIPAL_FACTORY_NAME);
    if (!factory)
        return bundleError(NoFactory, "bundle " + m_path.string() + " exports no " SUITE_PRINCIPAL_FACTORY_NAME);
    std::string name = className.empty() ? principalClassName() : std::string(className);
    if (name.empty())
        return bundleError(NoPrincipalClass, "bundle " + m_path.string() + " names no principal class");
    Object* created = factory(name.c_str());
    if (!created)
        return bundleError(NoPrincipalClass, "bundle " + m_path.string() + " does not make class " + name);
    return Ref<Object>::adopt(created);
}

std::vector<UUID> Bundle::plugInFactories(const UUID& type) const
{
    std::vector<UUID> factories;
    // Keys are compared as UUIDs, so the case they were written in does not matter.
    Value types = m_info.get("CFPlugInTypes");
    for (const auto& key : types.keys()) {
        if (UUID::parse(key) != type)
            continue;
        Value listed = types.get(key);
        for (size_t i = 0; i < listed.size(); ++i) {
            if (auto factory = UUID::parse(listed.at(i).toString()))
                factories.push_back(*factory);
        }
    }
    return factories;
}

Expected<void*> Bundle::createPlugInInstance(const UUID& factory, const UUID& type, void* allocator)
{
    std::string functionName;
    Value factories = m_info.get("CFPlugInFactories");
    for (const auto& key : factories.keys()) {
        if (UUID::parse(key) == factory)
            functionName = factories.get(key).toString();
    }
    if (functionName.empty())
        return bundleError(NoFactory, "bundle " + m_path.string() + " lists no plug-in factory " + factory.toString());
    if (auto loaded = load(); !loaded)
        return loaded.error();
    auto function = this->function<SuitePlugInFactory>(functionName.c_str());
    if (!function)
        return bundleError(NoFactory, "bundle " + m_path.string() + " exports no " + functionName);
    SuiteUUIDBytes typeBytes;
    std::copy(type.bytes().begin(), type.bytes().end(), typeBytes.bytes);
    void* instance = function(allocator, &typeBytes);
    if (!instance)
        return bundleError(NoInstance, functionName + " made no instance of " + type.toString());
    return instance;
}

std::string Bundle::description() const
{
    std::string id = identifier();
    return "<Bundle " + m_path.string() + (id.empty() ? "" : " (" + id + ")") + ">";
}

} // namespace platform
