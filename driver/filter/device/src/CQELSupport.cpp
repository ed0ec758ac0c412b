// Binding of the I/O-support framework.
#include <driver/filter/device/CQELSupport.h>

#include <driver/filter/device/UBundleBinder.h>

#include <driver/utility/CCFData.h>

#include <platform/core/UserDefaults.h>

namespace {
constexpr const char* kBundlePath = "/Library/Printers/NORVO/QELSupport/QELSupport.framework";
} // namespace

DriverStatus CQELSupport::OnInitialize()
{
    const std::string identifier = platform::UserDefaults::standard().string("QELSupportIdentifier", "com.norvo.print.QELSupport");
    DriverStatus status = UBundleBinder::Bind(this, identifier.c_str(), kBundlePath);
    if (status == kDriverNoErr)
        status = UBundleBinder::LookUp(this, "QELSupportCreateQELAddressFromQName", &m_createFromQName);
    if (status == kDriverNoErr)
        status = UBundleBinder::LookUp(this, "QELSupportCreateQELAddressFromQNameV2", &m_createFromQNameV2);
    if (status == kDriverNoErr)
        status = UBundleBinder::LookUp(this, "QELSupportCreateQELAddressFromDeviceURI", &m_createFromURI);
    if (status == kDriverNoErr)
        status = UBundleBinder::LookUp(this, "QELSupportCreateQELAddressFromDeviceURIv2", &m_createFromURIv2);
    if (status == kDriverNoErr)
        status = UBundleBinder::LookUp(this, "QELSupportCreateQELInfoFromQName", &m_createInfo);
    if (status == kDriverNoErr)
        status = UBundleBinder::LookUp(this, "QELSupportUTPreferenceDataBase", &m_preferences);
    if (status == kDriverNoErr)
        status = UBundleBinder::LookUp(this, "QELSupportVEKPluginInstanceSetup", &m_instanceSetup);
    if (status == kDriverNoErr)
        status = UBundleBinder::LookUp(this, "QELSupportVEKPluginInstanceRelease", &m_instanceRelease);
    if (status == kDriverNoErr)
        status = UBundleBinder::LookUp(this, "QELSupportExtension", &m_extension);
    return status;
}

DriverStatus CQELSupport::CreateQELAddressFromQNameV2(const char* queueName, CCFData* address)
{
    if (!m_createFromQNameV2 || !address)
        return kDriverMemFullErr;
    const void* created = m_createFromQNameV2(queueName);
    if (!created)
        return kDriverMemFullErr;
    address->Attach(created, 0);
    return kDriverNoErr;
}

DriverStatus CQELSupport::VEKPluginInstanceSetup(const char* queueName, void* reserved1, void* reserved2, void** instance)
{
    if (!m_instanceSetup || !instance)
        return kDriverMemFullErr;
    *instance = m_instanceSetup(queueName, reserved1, reserved2);
    return *instance ? kDriverNoErr : kDriverMemFullErr;
}

DriverStatus CQELSupport::VEKPluginInstanceRelease(void* instance)
{
    if (m_instanceRelease)
        m_instanceRelease(instance);
    return kDriverNoErr;
}

DriverStatus CQELSupport::Extension(long selector, void* record)
{
    return m_extension ? DriverStatus(m_extension(selector, record)) : kDriverMemFullErr;
}

DriverStatus CQELSupport::GetAddressTypeV4(const void* address, const void* attribute, long* addressType,
    QELAddressTypeCallBack callback, void* context)
{
    if (!attribute || !addressType)
        return kDriverMemFullErr;
    SQELAddressTypeQuery query{address, attribute, 0, callback, context, 0};
    DriverStatus status = Extension(kQELExtensionAddressType, &query);
    if (status == kDriverNoErr)
        *addressType = query.addressType;
    return status;
}
