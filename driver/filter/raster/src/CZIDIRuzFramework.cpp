// Binding of the outside printer-command library.
#include <driver/filter/raster/CZIDIRuzFramework.h>

#include <driver/filter/device/UBundleBinder.h>

#include <driver/utility/CCFString.h>
#include <driver/utility/CDataManager.h>

#include <platform/core/UserDefaults.h>

namespace {
// The maker's printer-driver identifier prefix is a setting of the installation.
std::string BundleIdentifier()
{
    return platform::UserDefaults::standard().string("ZIDIRuzIdentifierPrefix", "com.norvo.print.framework.") + "ZIDIRuz";
}
} // namespace

DriverStatus CZIDIRuzFramework::OnInitialize(CDataManager* dataManager)
{
    m_dataManager = dataManager;
    if (!dataManager)
        return kDriverMemFullErr;
    // Without the attribute only a registered bundle can be bound: the folder is empty and refused (-50).
    CCFString base;
    std::string folder;
    if (UBundleBinder::ReadPPDAttribute(*dataManager, "NVIJDriverBasePath", &base) == kDriverNoErr)
        folder = base.GetUTF8() + "/Libraries/ZIDIRuz.framework";
    DriverStatus status = UBundleBinder::Bind(this, BundleIdentifier().c_str(), folder);
    if (status != kDriverNoErr)
        return status;
    void* entry = nullptr;
    status = GetFunction("SendMessageToZIDIRuz", &entry);
    if (status == kDriverNoErr)
        m_entry = reinterpret_cast<SendMessageToZIDIRuzProc>(entry);
    return status;
}

DriverStatus CZIDIRuzFramework::SendMessageToZIDIRuz(std::uint32_t message, void* block, void* extra) const
{
    return m_entry ? m_entry(message, block, extra) : kDriverMemFullErr;
}
