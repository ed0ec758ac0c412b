// A USB connection over the plug-in's D4 channel "NORVO-XCTRL": open the device and the channel,
// write the request in parts (the last with the control flag), read until the control byte marks the
// end of the reply, close. Every operation holds the connection lock for its length; none throws.
#pragma once

#include <netsetup/config-manager/IKLECMUSBConnectionIF.h>
#include <netsetup/core/CKLThreadSync.h>

#include <platform/core/Object.h>

#include <atomic>
#include <memory>

class CIOHandlerNS;

class CUSBConnection : public IKLECMUSBConnectionIF {
public:
    CUSBConnection(const CKLString& identifier, const CKLString& modelName, platform::Ref<platform::Object> address,
                   std::shared_ptr<CIOHandlerNS> handler);
    ~CUSBConnection() override;

    CKLString GetConnectionID() const override { return m_identifier; }
    CKLString GetModelName() const override { return m_modelName; }
    // 15 when already open; 10 busy; 6 refused.
    _KLECM_RESULT Open() override;
    // 15 when not open.
    _KLECM_RESULT Close() override;
    _KLECM_RESULT Write(const unsigned char* bytes, int size, int& written, bool endOfMessage) override;
    _KLECM_RESULT Read(unsigned char* buffer, int size, int& read, bool& endOfMessage) override;
    // From another thread: a set flag ends the reads of a silent device with 17 instead of letting
    // them run their time-outs out.
    void SetCancel(bool flag) { m_cancel = flag; }

protected:
    std::atomic<bool> m_cancel{false};
    CKLThreadSync m_sync;
    CKLString m_identifier;
    CKLString m_modelName;
    platform::Ref<platform::Object> m_address;
    std::shared_ptr<CIOHandlerNS> m_handler;

private:
    void* m_channel = nullptr;
};
