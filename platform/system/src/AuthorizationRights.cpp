#include <platform/system/AuthorizationRights.h>

#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>

#include <filesystem>
#include <mutex>

namespace platform {

namespace {

std::mutex databaseMutex;

Expected<Value> readDatabase()
{
    auto path = SystemRoot::resolve(AuthorizationRights::databasePath);
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return Value::dictionary();
    auto database = PropertyList::readFile(path);
    if (!database || !database->isDictionary())
        return Error(std::string(AuthorizationRights::errorDomain), AuthorizationRights::Unreadable,
            "the rights database is not a dictionary");
    return database.value();
}

} // namespace

Expected<Value> AuthorizationRights::getRight(const std::string& name)
{
    std::lock_guard lock(databaseMutex);
    auto database = readDatabase();
    if (!database)
        return database.error();
    auto right = database->get(name);
    if (!right.isDictionary())
        return Error(std::string(errorDomain), NotDefined, "no right " + name);
    return right;
}

Expected<void> AuthorizationRights::setRight(const std::string& name, const std::string& rule, const std::string& descriptionKey,
    const std::string& bundlePath, const std::string& table)
{
    std::lock_guard lock(databaseMutex);
    auto database = readDatabase();
    if (!database)
        return database.error();
    // A fresh dictionary, so a frozen one read from the file is never written into.
    Value::Dictionary entries = database->asDictionary();
    entries[name] = Value::dictionary({ { "rule", rule }, { "description", descriptionKey }, { "bundle", bundlePath }, { "table", table } });
    auto path = SystemRoot::resolve(databasePath);
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    auto written = PropertyList::writeFile(Value::dictionary(std::move(entries)), path, PropertyListFormat::Xml);
    if (!written)
        return Error(std::string(errorDomain), WriteFailed, written.error().describe());
    return {};
}

} // namespace platform
