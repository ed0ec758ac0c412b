// Binding of the status monitor.
#include <driver/filter/device/CVigiloFramework.h>

#include <driver/filter/device/UBundleBinder.h>

#include <driver/utility/CCFString.h>

#include <platform/core/UserDefaults.h>


// Opens the Vigilo2 bundle and forwards calls through function pointers looked up in it.
// OnInitialize has to run first: it binds the bundle, then looks up eight entry points by name;
// the first failure skips the remaining lookups and becomes the result, so one absent name fails
// the whole binding. The forwarding methods test their own pointer, answer kDriverMemFullErr while
// it is null, and otherwise hand back the bundle's result unchanged. The instance that
// InitializeVigilo yields is what the other calls take.
DriverStatus CVigiloFramework::OnInitialize(const CCFString& baseFolder)
{
    const std::string identifier = platform::UserDefaults::standard().string("VigiloIdentifier", "com.norvo.print.framework.Vigilo2");
    // Bind tries the identifier first and turns to this path only when no bundle of that
    // identifier loads, so baseFolder counts only in that second attempt.
    DriverStatus status = UBundleBinder::Bind(this, identifier.c_str(), baseFolder.GetUTF8() + "/Libraries/Vigilo2.framework");
    if (status == kDriverNoErr)
        status = UBundleBinder::LookUp(this, "VigiloInitialize", &m_initialize);
    if (status == kDriverNoErr)
        status = UBundleBinder::LookUp(this, "VigiloTerminal", &m_terminal);
    if (status == kDriverNoErr)
        status = UBundleBinder::LookUp(this, "VigiloIOSetup", &m_ioSetup);
    if (status == kDriverNoErr)
        status = UBundleBinder::LookUp(this, "VigiloIORelease", &m_ioRelease);
    if (status == kDriverNoErr)
        status = UBundleBinder::LookUp(this, "VigiloGetICInfo", &m_getICInfo);
    if (status == kDriverNoErr)
        status = UBundleBinder::LookUp(this, "VigiloLaunchKQD", &m_launchKQD);
    if (status == kDriverNoErr)
        status = UBundleBinder::LookUp(this, "VigiloQuitKQD", &m_quitKQD);
    if (status == kDriverNoErr)
        status = UBundleBinder::LookUp(this, "VigiloLaunchZarnum", &m_launchZarnum);
    return status;
}

long CVigiloFramework::InitializeVigilo(SVigiloInitialize* record, void** instance) const
{
    return m_initialize ? m_initialize(record, instance) : kDriverMemFullErr;
}

long CVigiloFramework::TerminalVigilo(void* instance) const
{
    return m_terminal ? m_terminal(instance) : kDriverMemFullErr;
}

long CVigiloFramework::IOSetup(void* instance, SVigiloIOSetup* setup, void* plugInInstance, void** ioInstance) const
{
    return m_ioSetup ? m_ioSetup(instance, setup, plugInInstance, ioInstance) : kDriverMemFullErr;
}

long CVigiloFramework::IORelease(void* instance, void* ioInstance) const
{
    return m_ioRelease ? m_ioRelease(instance, ioInstance) : kDriverMemFullErr;
}
