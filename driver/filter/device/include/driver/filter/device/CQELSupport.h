// Binding of the I/O-support framework: the queue's device address, the I/O plug-in instance of the
// queue and the extension requests (the connection's address type). All nine entry points must exist.
#pragma once

#include <driver/utility/CCFBundle.h>

#include <io-plugin/QELFilterInterface.h>

class CCFData;

class CQELSupport : public CCFBundle {
public:
    // Binds by identifier, else from "/Library/Printers/NORVO/QELSupport/QELSupport.framework"; -50 when
    // not found, not loadable or one entry point is missing.
    DriverStatus OnInitialize();
    // The address is adopted by `address`; -108 for none.
    DriverStatus CreateQELAddressFromQNameV2(const char* queueName, CCFData* address);
    // -108 for no instance.
    DriverStatus VEKPluginInstanceSetup(const char* queueName, void* reserved1, void* reserved2, void** instance);
    DriverStatus VEKPluginInstanceRelease(void* instance);
    DriverStatus Extension(long selector, void* record);
    // -108 for a null attribute; the address type is written only on success.
    DriverStatus GetAddressTypeV4(const void* address, const void* attribute, long* addressType,
        QELAddressTypeCallBack callback, void* context);

private:
    QELSupportCreateQELAddressFromQNameProc m_createFromQName = nullptr;
    QELSupportCreateQELAddressFromQNameV2Proc m_createFromQNameV2 = nullptr;
    QELSupportCreateQELAddressFromDeviceURIProc m_createFromURI = nullptr;
    QELSupportCreateQELAddressFromDeviceURIv2Proc m_createFromURIv2 = nullptr;
    QELSupportCreateQELInfoFromQNameProc m_createInfo = nullptr;
    QELSupportUTPreferenceDataBaseProc m_preferences = nullptr;
    QELSupportVEKPluginInstanceSetupProc m_instanceSetup = nullptr;
    QELSupportVEKPluginInstanceReleaseProc m_instanceRelease = nullptr;
    QELSupportExtensionProc m_extension = nullptr;
};
