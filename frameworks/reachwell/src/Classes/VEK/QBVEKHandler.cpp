#include <reachwell/QBVEKHandler.h>

#include <reachwell/QBVEKPluginLoader.h>

#include <io-plugin/VEKPlugInInterface.h>
#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>

#include <charconv>
#include <vector>

namespace {

std::vector<unsigned long> versionPieces(std::string_view version)
{
    std::vector<unsigned long> pieces;
    for (;;) {
        auto cut = version.find('.');
        auto piece = version.substr(0, cut);
        unsigned long number = 0;
        std::from_chars(piece.data(), piece.data() + piece.size(), number);
        pieces.push_back(number);
        if (cut == std::string_view::npos)
            return pieces;
        version.remove_prefix(cut + 1);
    }
}

} // namespace

std::optional<std::string> QBVEKHandler::bundleVersionFromPluginInfoPlist(const std::filesystem::path& pluginPath)
{
    std::error_code error;
    for (const auto& info : { pluginPath / "Contents" / "Info.plist", pluginPath / "Info.plist" }) {
        if (!std::filesystem::is_regular_file(info, error))
            continue;
        auto plist = platform::PropertyList::readFile(info);
        if (!plist)
            return std::nullopt;
        auto version = plist.value().get("CFBundleVersion");
        if (!version.isString() || version.asString().empty())
            return std::nullopt;
        return version.asString();
    }
    return std::nullopt;
}

bool QBVEKHandler::isAboveVersion(const std::optional<std::string>& version, std::string_view comparison)
{
    if (!version)
        return false;
    auto mine = versionPieces(*version);
    auto theirs = versionPieces(comparison);
    const std::size_t count = std::max(mine.size(), theirs.size());
    mine.resize(count, 0);
    theirs.resize(count, 0);
    return mine >= theirs;
}

std::optional<std::filesystem::path> QBVEKHandler::vekPath(const std::filesystem::path& frameworkCopy)
{
    auto systemCopy = platform::SystemRoot::tryResolve(systemPluginPath);
    auto systemVersion = systemCopy ? bundleVersionFromPluginInfoPlist(*systemCopy) : std::nullopt;
    auto frameworkVersion = frameworkCopy.empty() ? std::nullopt : bundleVersionFromPluginInfoPlist(frameworkCopy);
    if (isAboveVersion(systemVersion, minimumPluginVersion)
        && (!frameworkVersion || isAboveVersion(systemVersion, *frameworkVersion)))
        return systemCopy;
    if (isAboveVersion(frameworkVersion, minimumPluginVersion))
        return frameworkCopy;
    return std::nullopt;
}

void* QBVEKHandler::loadInterface(const std::filesystem::path& frameworkCopy, std::string_view interfaceID)
{
    auto path = vekPath(frameworkCopy);
    if (!path)
        return nullptr;
    m_pluginPath = path->string();
    m_pluginLoader = QBVEKPluginLoader::initWithFilePath(*path, VEK_PLUGIN_TYPE_ID);
    return m_pluginLoader ? m_pluginLoader->interfaceWithInterfaceID(interfaceID) : nullptr;
}
