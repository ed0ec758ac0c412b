// User defaults stored as property lists.
#include <platform/core/UserDefaults.h>

#include <platform/core/Bundle.h>
#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>

#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Keeps settings in three layers: unsaved changes, over the property list last read from disk,
// over registered defaults. A lookup takes the first layer that answers, and the typed getters
// convert what it finds. set() and remove() only record unsaved changes; synchronize() rereads the
// file, lays those changes over it and writes the result. One mutex guards the layers and the load
// error, and readFile() and currentPersistent() take no lock themselves, so their callers must
// hold it.
bool isValidDomain(std::string_view domain)
{
    return !domain.empty() && domain.find('/') == std::string_view::npos && domain != "." && domain != "..";
}

std::string programDomain()
{
    if (auto program = Bundle::main(); program && !program->identifier().empty())
        return program->identifier();
    std::error_code ec;
    fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("unknown-program") : executable.filename().string();
}

} // namespace

// The file path is computed from m_domain, so that member has to be initialized first. A failed
// load does not throw: the persistent layer stays an empty dictionary and the error waits in
// loadError().
UserDefaults::UserDefaults(std::string domain)
    : m_domain(std::move(domain))
    , m_file(fileOf(m_domain))
    , m_persistent(Value::dictionary().freeze())
    , m_registered(Value::dictionary().freeze())
{
    std::lock_guard lock(m_mutex);
    if (auto read = readFile())
        m_persistent = *read;
    else
        m_loadError = read.error();
}

UserDefaults& UserDefaults::standard()
{
    static UserDefaults defaults(programDomain());
    return defaults;
}

fs::path UserDefaults::fileOf(std::string_view domain)
{
    return SystemRoot::configFolder() / "preferences" / (std::string(domain) + ".plist");
}

std::optional<Error> UserDefaults::loadError() const
{
    std::lock_guard lock(m_mutex);
    return m_loadError;
}

Expected<Value> UserDefaults::readFile() const
{
    if (!isValidDomain(m_domain))
        return Error(std::string(errorDomain), BadDomain, "bad defaults domain \"" + m_domain + "\"");
    std::error_code ec;
    // A missing file counts as an empty dictionary, not an error, so a first run starts normally.
    if (!fs::exists(m_file, ec))
        return Value::dictionary().freeze();
    auto read = PropertyList::readFile(m_file);
    if (!read)
        return read.error();
    if (!read->isDictionary())
        return Error(std::string(PropertyList::errorDomain), PropertyList::Malformed, m_file.string() + " is not a dictionary");
    return read->freeze();
}

Value UserDefaults::currentPersistent() const
{
    if (m_pending.empty())
        return m_persistent;
    // m_persistent is frozen and would refuse set() and remove(), so the changes go into a mutable
    // deep copy.
    Value merged = m_persistent.deepCopy();
    for (const auto& [key, value] : m_pending) {
        if (value)
            merged.set(key, *value);
        else
            merged.remove(key);
    }
    return merged.freeze();
}

Value UserDefaults::object(std::string_view key) const
{
    std::lock_guard lock(m_mutex);
    // A pending entry without a value marks a removal. It hides the stored value but not the
    // registered one: with 1 stored and 5 registered, a removed key reads as 5.
    if (auto pending = m_pending.find(key); pending != m_pending.end()) {
        if (pending->second)
            return *pending->second;
    } else if (Value stored = m_persistent.get(key); !stored.isNull()) {
        return stored;
    }
    return m_registered.get(key);
}

std::string UserDefaults::string(std::string_view key, std::string fallback) const
{
    Value value = object(key);
    return value.isString() || value.isNumber() ? value.toString(fallback) : fallback;
}

bool UserDefaults::boolean(std::string_view key, bool fallback) const { return object(key).toBoolean(fallback); }

std::int64_t UserDefaults::integer(std::string_view key, std::int64_t fallback) const
{
    return object(key).toInteger(fallback);
}

double UserDefaults::real(std::string_view key, double fallback) const { return object(key).toReal(fallback); }

bool UserDefaults::set(std::string_view key, const Value& value)
{
    if (value.isNull()) {
        remove(key);
        return true;
    }
    // Refused now rather than at synchronize(), where it would block every later write.
    if (!PropertyList::write(Value::dictionary({ { std::string(key), value } }), PropertyListFormat::Binary))
        return false;
    // freeze() works in place, so freezing a copy leaves the caller's containers changeable and
    // keeps their later changes out of the settings.
    Value copy = value.deepCopy();
    copy.freeze();
    std::lock_guard lock(m_mutex);
    m_pending.insert_or_assign(std::string(key), std::move(copy));
    return true;
}

void UserDefaults::remove(std::string_view key)
{
    std::lock_guard lock(m_mutex);
    // The removal is recorded even when the key is unknown here, because the file may hold it by
    // the time synchronize() rereads it.
    m_pending.insert_or_assign(std::string(key), std::nullopt);
}

void UserDefaults::registerDefaults(const Value& defaults)
{
    if (!defaults.isDictionary())
        return;
    std::lock_guard lock(m_mutex);
    // Registrations add up, and a later one wins for the same key.
    Value merged = m_registered.deepCopy();
    for (const auto& [key, value] : defaults.asDictionary())
        merged.set(key, value.deepCopy());
    m_registered = merged.freeze();
}

Value UserDefaults::persistentDomain() const
{
    std::lock_guard lock(m_mutex);
    return currentPersistent();
}

Value UserDefaults::dictionaryRepresentation() const
{
    std::lock_guard lock(m_mutex);
    Value merged = m_registered.deepCopy();
    const Value persistent = currentPersistent();
    for (const auto& [key, value] : persistent.asDictionary())
        merged.set(key, value);
    return merged.freeze();
}

bool UserDefaults::hasUnsavedChanges() const
{
    std::lock_guard lock(m_mutex);
    return !m_pending.empty();
}

Expected<void> UserDefaults::synchronize()
{
    std::lock_guard lock(m_mutex);
    // Rereading keeps keys that others wrote meanwhile: with a=1, b=2 on disk and a=3 pending, the
    // result is a=3, b=2.
    auto onDisk = readFile();
    if (m_pending.empty()) {
        if (!onDisk) {
            m_loadError = onDisk.error();
            return onDisk.error();
        }
        m_persistent = *onDisk;
        m_loadError.reset();
        return {};
    }
    // An invalid domain must stop here, before a file is written under its name.
    if (!onDisk && onDisk.error().domain() == errorDomain)
        return onDisk.error();
    // A file that became unreadable is replaced; what this process knew of it is kept.
    if (onDisk)
        m_persistent = *onDisk;
    Value merged = currentPersistent();

    std::error_code ec;
    fs::create_directories(m_file.parent_path(), ec);
    if (ec)
        return Error::posix(ec.value(), "cannot make " + m_file.parent_path().string());
    if (auto written = PropertyList::writeFile(merged, m_file, PropertyListFormat::Xml); !written)
        return written.error();
    // Pending changes are dropped only after the write succeeded, so a failed call can be
    // repeated.
    m_persistent = merged;
    m_pending.clear();
    m_loadError.reset();
    return {};
}

} // namespace platform
