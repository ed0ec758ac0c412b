// The job's status monitor.
#include <driver/filter/device/CVigiloManager.h>

#include <driver/filter/device/UBundleBinder.h>

#include <driver/utility/CCFString.h>
#include <driver/utility/CCFURL.h>
#include <driver/utility/CDataManager.h>
#include <driver/utility/CPPDAttribute.h>
#include <driver/utility/UFileManager.h>

#include <platform/core/UserDefaults.h>

#include <cstring>

#include <unistd.h>

namespace {
// Installed places of the maker's printer utilities: settings of the installation.
std::string Setting(const char* key, const char* fallback)
{
    return platform::UserDefaults::standard().string(key, fallback);
}
} // namespace

DriverStatus CVigiloManager::OnInitialize(CDataManager* dataManager)
{
    // The pointer is kept for later calls, so the data manager must outlive this object. It is
    // stored before the check, so a null argument also clears an earlier one and InitializeVigilo
    // then refuses to run.
    m_dataManager = dataManager;
    if (!dataManager)
        return kDriverMemFullErr;
    CCFString base;
    // Whatever the reason the base path can't be read, the caller sees kDriverParamErr; without it
    // there is no folder to bind from.
    if (UBundleBinder::ReadPPDAttribute(*dataManager, "NVIJDriverBasePath", &base) != kDriverNoErr)
        return kDriverParamErr;
    return m_framework.OnInitialize(base);
}

DriverStatus CVigiloManager::InitializeVigilo()
{
    if (!m_dataManager)
        return kDriverMemFullErr;
    SVigiloInitialize record;
    // Fields not assigned below reach the framework as zero.
    std::memset(&record, 0, sizeof record);
    long utilityType = 0, jobAttribute = 0;
    DriverStatus status = GetUtilityType(&utilityType);
    // Both strings live to the end of the method because the record holds references obtained from
    // them while the framework reads it.
    CCFString queue, model;
    if (status == kDriverNoErr)
        status = m_dataManager->GetQueueName(&queue);
    if (status == kDriverNoErr)
        status = m_dataManager->GetPPDFile().GetDeviceID(&model);
    std::int32_t job = 0;
    if (status == kDriverNoErr)
        status = m_dataManager->GetJobID(&job);
    if (status == kDriverNoErr)
        status = GetJobAttribute(&jobAttribute);
    // The record is filled only after all lookups have succeeded, so a failure leaves m_instance
    // as it was and the framework uncalled.
    if (status != kDriverNoErr)
        return status;
    record.utilityType = std::int32_t(utilityType);
    record.modelName = model.GetTypeRef();
    record.queueName = queue.GetTypeRef();
    record.processID = std::int32_t(::getpid());
    record.jobID = job;
    record.jobAttribute = std::int32_t(jobAttribute);
    return DriverStatus(m_framework.InitializeVigilo(&record, &m_instance));
}

void CVigiloManager::TerminalVigilo()
{
    // The test and the reset below make a second call do nothing.
    if (m_instance)
        m_framework.TerminalVigilo(m_instance);
    m_instance = nullptr;
}

DriverStatus CVigiloManager::IOSetup(void* plugInInstance, void** ioInstance)
{
    SVigiloIOSetup setup;
    std::memset(&setup, 0, sizeof setup);
    return DriverStatus(m_framework.IOSetup(m_instance, &setup, plugInInstance, ioInstance));
}

void CVigiloManager::IORelease(void* ioInstance)
{
    if (ioInstance)
        m_framework.IORelease(m_instance, ioInstance);
}

DriverStatus CVigiloManager::GetJobAttribute(long* attribute)
{
    // The attribute is always 1; a null pointer is accepted and still counts as success.
    if (attribute)
        *attribute = 1;
    return kDriverNoErr;
}

// Yields 0 if the PPD names no utility, 2 for the current utility's path, 1 for the old one's. Any
// other path gives 2 if the machine's utility bundle exists, else -1. These are all successes; an
// error status means the value could not be read.
DriverStatus CVigiloManager::GetUtilityType(long* type)
{
    if (!type || !m_dataManager)
        return kDriverMemFullErr;
    CPPDAttribute attribute;
    if (!m_dataManager->GetPPDFile().FindAttribute("APPrinterUtilityPath", nullptr, &attribute)) {
        *type = 0;
        return kDriverNoErr;
    }
    CCFString path;
    DriverStatus status = attribute.GetValue(&path);
    if (status != kDriverNoErr)
        return status;
    const std::string value = path.GetUTF8();
    // The whole path is compared as text, so a trailing slash is enough to miss both paths and
    // fall to the bundle check.
    if (value == Setting("PrinterUtilityPath", "/Library/Printers/NORVO/Dropline2/Utility/NVIJPrinterUtility2.app"))
        *type = 2;
    else if (value == Setting("OldPrinterUtilityPath", "/Library/Printers/NORVO/Dropline2/Utility/NVIJPrinterUtility.app"))
        *type = 1;
    else
        *type = IsUTMachineBundleExist() ? 2 : -1;
    return kDriverNoErr;
}

DriverStatus CVigiloManager::GetUTBundleURL(const CCFString& name, CCFURL* url) const
{
    if (!url)
        return kDriverMemFullErr;
    // With the fallback folder, the name "X" gives ".../NVIJPrinterUtility2.app/Bundles/X.bundle".
    const std::string folder = Setting("PrinterUtilityFolder", "/Library/Printers/NORVO/Dropline2/Utility/NVIJPrinterUtility2.app");
    return url->CreateFromFileSystem((folder + "/Bundles/" + name.GetUTF8() + ".bundle").c_str(), nullptr, 1, kPathStylePOSIX);
}

bool CVigiloManager::IsUTMachineBundleExist() const
{
    CCFString name;
    CCFURL url;
    // The order matters: the pointer is tested before it is dereferenced, and the URL is built
    // only from a name that was read.
    return m_dataManager && UBundleBinder::ReadPPDAttribute(*m_dataManager, "NVIJPrinterUtilityBundleName", &name) == kDriverNoErr
        && GetUTBundleURL(name, &url) == kDriverNoErr && UFileManager::IsExist(url);
}

DriverStatus CVigiloManager::GetGeneralErrorMessage(CCFString* text) const
{
    if (!m_framework.IsValid() || !text)
        return kDriverParamErr;
    return m_framework.CopyLocalizedString("Filter.Localize.Key.00GeneralError", text, static_cast<const char*>(nullptr));
}
