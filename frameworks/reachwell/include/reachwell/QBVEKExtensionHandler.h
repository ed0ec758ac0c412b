// SNMP sessions through the plug-in's extension interface.
#pragma once

#include <reachwell/Forward.h>
#include <reachwell/QBVEKHandler.h>

#include <io-plugin/VEKPlugInInterface.h>
#include <platform/core/Value.h>

#include <memory>
#include <string>

class QBVEKExtensionHandler : public QBVEKHandler {
public:
    static std::shared_ptr<QBVEKExtensionHandler> initWithPath(const std::filesystem::path& frameworkCopy);
    explicit QBVEKExtensionHandler(const std::filesystem::path& frameworkCopy);
    ~QBVEKExtensionHandler() override;

    // 0 when the session is open; -1 otherwise.
    int open(const std::string& address);
    int close();
    // One request of `kind`; `pack` receives the reply packet. -1 without an open session.
    int send(int kind, const std::string& oidStr, int hrDeviceIndex, int tryCount, int interval,
        const platform::Value& inInfo, bool checkErrorStatus, bool checkRequestIDAndOID, platform::Value* pack);

    bool isOpened() const { return m_isOpened; }

private:
    VEKExtensionTable** m_extension = nullptr;
    VEKSessionRecord m_session {};
    std::string m_address;
    bool m_isOpened = false;
};
