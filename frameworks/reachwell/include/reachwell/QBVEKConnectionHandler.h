// One connection to a printer through the plug-in's connection interface, or (for scanners) through its
// USB channel interface on the channel "NORVO-CTRL".
//
// Every operation answers 0 on success and -1 when the interface is not initialised or not open.
#pragma once

#include <reachwell/QBVEKHandler.h>

#include <io-plugin/VEKPlugInInterface.h>
#include <platform/core/Value.h>

#include <reachwell/Forward.h>

#include <cstdint>
#include <memory>
#include <string>

class QBVEKConnectionHandler : public QBVEKHandler {
public:
    // nullptr when the address or the path is missing.
    static std::shared_ptr<QBVEKConnectionHandler> initWithAdress(const QBData& address,
        const std::filesystem::path& frameworkCopy, const std::string& attribute);
    static std::shared_ptr<QBVEKConnectionHandler> initForUSBCBT(const QBData& address,
        const std::filesystem::path& frameworkCopy, const std::string& attribute);
    ~QBVEKConnectionHandler() override;

    int open();
    int close();
    int status(std::uint8_t* buffer256);
    int control(VEKControlRecord& record);
    int IOCTL(int code, void* parameter);
    int getInfo(VEKInfoRecord& info);

    bool isInitialized() const { return m_isInitialized; }
    bool isOpened() const { return m_isOpened; }
    const QBData& deviceAddress() const { return m_deviceAddress; }

private:
    QBVEKConnectionHandler(const QBData& address, bool usbChannel);
    void initializeConnection(const std::filesystem::path& frameworkCopy, const std::string& attribute);
    void initializeChannel(const std::filesystem::path& frameworkCopy);

    QBData m_deviceAddress;
    platform::Value m_addressValue;
    std::string m_attribute;
    bool m_usbChannel = false;

    VEKConnectionTable** m_connection = nullptr;
    bool m_isInitialized = false;
    bool m_isOpened = false;

    VEKUSBChannelTable** m_channelInterface = nullptr;
    bool m_isInitializedCBT = false;
    bool m_isOpenedCBT = false;
    void* m_norvoCTRLInstance = nullptr;
};
