// The loaded I/O plug-in: its bundle and one plug-in instance made by the first factory of the plug-in
// type. Loading failures leave the loader without an instance; every interface query then gives nullptr.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

namespace platform {
class Bundle;
}

class QBVEKPluginLoader {
public:
    // nullptr when the path or the type is missing.
    static std::shared_ptr<QBVEKPluginLoader> initWithFilePath(const std::filesystem::path& path, std::string_view typeID);
    QBVEKPluginLoader(const std::filesystem::path& path, std::string_view typeID);
    ~QBVEKPluginLoader();
    QBVEKPluginLoader(const QBVEKPluginLoader&) = delete;
    QBVEKPluginLoader& operator=(const QBVEKPluginLoader&) = delete;

    bool hasInstance() const { return m_instance != nullptr; }
    // The interface with that UUID text, with a reference the caller releases through the interface's
    // release entry; nullptr when there is none.
    void* interfaceWithInterfaceID(std::string_view interfaceID) const;

private:
    void* m_instance = nullptr;
};
