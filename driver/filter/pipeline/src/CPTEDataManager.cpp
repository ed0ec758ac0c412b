// The filter's job data.
#include <driver/filter/pipeline/CPTEDataManager.h>

#include <driver/filter/pipeline/CPTESpoolFileManager.h>
#include <driver/filter/pipeline/CTivraConvertManagerSystem.h>

#include <driver/filter/device/CPrinterInfoDictionary.h>
#include <driver/filter/device/CRemoteJH.h>
#include <driver/filter/device/CRemotePP.h>

#include <driver/utility/CCFArray.h>
#include <driver/utility/CCFData.h>
#include <driver/utility/CCFMutableDictionary.h>
#include <driver/utility/CCFString.h>
#include <driver/utility/CCFURL.h>
#include <driver/utility/CException.h>
#include <driver/utility/CFILE.h>
#include <driver/utility/CPPDAttribute.h>
#include <driver/utility/UFileManager.h>
#include <driver/utility/UNorvoCache.h>
#include <driver/utility/UPlatformRef.h>

#include <platform/core/Value.h>

#include <cstdlib>
#include <cstring>

namespace {

// A file URL for `name` inside the existing debug log folder; -50 when the folder does not exist.
DriverStatus DebugFileURL(const char* name, CCFURL* file)
{
    // With no log folder the lookup fails and the callers stop before writing anything, so debug
    // output depends on that folder being there.
    CCFURL folder;
    DriverStatus status = UNorvoCache::GetTamskLog(&folder);
    if (status == kDriverNoErr)
        status = file->CreateFromFileSystem(name, &folder, 0, kPathStylePOSIX);
    return status;
}

DriverStatus WriteDebugPropertyList(const platform::Value& value, const char* name)
{
    CCFURL file;
    DriverStatus status = DebugFileURL(name, &file);
    if (status != kDriverNoErr)
        return status;
    // The value is wrapped as a list object so that its own writer can produce the XML. The
    // permission is set last, because the file must exist first.
    CCFArray list;
    list.Attach(UPlatformRef::Create(value), 0);
    status = list.WriteToFile(file, kPropertyListXML, nullptr);
    return status == kDriverNoErr ? UFileManager::SetPermission(file, 0644) : status;
}

} // namespace

CPTEDataManager::CPTEDataManager() = default;
CPTEDataManager::~CPTEDataManager() = default;

DriverStatus CPTEDataManager::InitializeJobArguments(std::uint32_t argc, char** argv, char** envp)
{
    // The CUPS printing data is set up only after the arguments were accepted; a failure there is
    // returned as it is.
    DriverStatus status = InitializeArgument(argc, argv, envp);
    return status == kDriverNoErr ? InitializeCUPSPrintingData() : status;
}

DriverStatus CPTEDataManager::InitializeMachineDataBundle()
{
    CCFString base, name;
    CPPDAttribute attribute;
    // Both PPD attributes are required. If either is missing or unreadable the call ends with
    // kDriverParamErr before m_machineData is touched, so the PPD has to be loaded by then.
    if (!GetPPDFile().FindAttribute("NVIJDriverBasePath", nullptr, &attribute) || attribute.GetValue(&base) != kDriverNoErr)
        return kDriverParamErr;
    if (!GetPPDFile().FindAttribute("NVIJMachineBundleName", nullptr, &attribute) || attribute.GetValue(&name) != kDriverNoErr)
        return kDriverParamErr;
    DriverStatus status = m_machineData.OnInitialize(base, name);
    // The gestalt values come from the printer info dictionary, which can be read only once the
    // machine data is initialised. ChangePrintSetting later reads its banner attribute from them.
    CPrinterInfoDictionary info;
    if (status == kDriverNoErr)
        status = m_machineData.GetPrinterInfoDictionary(&info);
    return status == kDriverNoErr ? InitializeGestaltInfo(info) : status;
}

DriverStatus CPTEDataManager::CreateConvertManagerSystem(std::unique_ptr<CTivraConvertManagerSystem>* system)
{
    system->reset(new (std::nothrow) CTivraConvertManagerSystem);
    return *system ? kDriverNoErr : kDriverMemFullErr;
}

// Runs the conversion and then stores its result in this object. ThrowIfError turns each failed
// step into a CException, and the catch turns that back into a status; exceptions of other types
// pass through to the caller. The order matters: the overload below fills m_printSettingRef, which
// the debug dump and AppendPrintSetting both read.
DriverStatus CPTEDataManager::InitializePrintSetting(CPTESpoolFileManager* spoolFileManager)
{
    try {
        std::unique_ptr<CTivraConvertManagerSystem> system;
        ThrowIfError(CreateConvertManagerSystem(&system));
        ThrowIfError(system->OnInitializeData(this, spoolFileManager));
        ThrowIfError(system->OnConvertData());
        CCFDictionary settings, options;
        settings.Attach(system->GetCUPSPrintingDataRef(), 0);
        options.Attach(system->GetCUPSOptionRef(), 0);
        if (!settings.IsValid() || !options.IsValid())
            CException::Throw(kDriverMemFullErr);
        CCUPSPageHeader2 header;
        ThrowIfError(system->GetCUPSPageHeader2(&header));
        ThrowIfError(InitializePrintSetting(settings, options, spoolFileManager->GetSpoolFile(), header));
        // The result is ignored, so a job without a debug log folder goes on. The dump shows the
        // settings before AppendPrintSetting adds the command parameters.
        WriteDebugPrintSetting();
        return AppendPrintSetting();
    } catch (const CException& e) {
        return e.GetErrorCode();
    }
}

DriverStatus CPTEDataManager::InitializePrintSetting(const CCFDictionary& printSettings, const CCFDictionary& options,
    CCGPDFDocument* document, const platform::print::RasterPageHeader& header)
{
    // Both dictionaries are checked before any member changes, so a rejected call leaves the
    // earlier settings in place.
    if (!printSettings.IsValid() || !options.IsValid())
        return kDriverMemFullErr;
    m_printSettingRef.Attach(printSettings.GetTypeRef(), 1);
    m_optionDictionary.Attach(options.GetTypeRef(), 1);
    m_pageHeader.Attach(&header);
    // m_printSettings is set up from this first dictionary. ReplacePrintSetting later swaps
    // m_printSettingRef alone, so keys added afterwards are to be read from there.
    return m_printSettings.OnInitialize(&printSettings, &options, document);
}

DriverStatus CPTEDataManager::WriteDebugPrintSetting()
{
    return WriteDebugPropertyList(UPlatformRef::ValueOf(m_printSettingRef.GetTypeRef()), "PrintSetting.xml");
}

// Callers edit a mutable copy and hand it in here. The member is switched only after the frozen
// copy succeeded, so on failure the previous dictionary stays complete.
DriverStatus CPTEDataManager::ReplacePrintSetting(const CCFObject& changed)
{
    CCFDictionary frozen;
    DriverStatus status = frozen.CreateDictionaryCopy(changed.GetTypeRef());
    if (status == kDriverNoErr)
        m_printSettingRef.Attach(frozen.GetTypeRef(), 1);
    return status;
}

DriverStatus CPTEDataManager::AppendPrintSetting()
{
    CCFMutableDictionary changed;
    DriverStatus status = changed.CreateMutableDictionaryCopy(m_printSettingRef.GetTypeRef(), 0);
    if (status != kDriverNoErr)
        return status;
    // The key is added only when a cancel command was stored earlier; CreateJobCancelCommand
    // therefore has to run before the print settings are initialised for it to appear.
    if (m_jobCancelCommand.GetSize() > 0) {
        CCFData command;
        status = command.CreateData(m_jobCancelCommand.GetBuffer(), std::int32_t(m_jobCancelCommand.GetSize()));
        if (status == kDriverNoErr)
            status = changed.SetValue("JHCommandParam", command);
        if (status != kDriverNoErr)
            return status;
    }
    status = AppendPaperPathParameter(&changed);
    return status == kDriverNoErr ? ReplacePrintSetting(changed) : status;
}

DriverStatus CPTEDataManager::AppendPaperPathParameter(CCFMutableDictionary* changed)
{
    // No paper path index means there is nothing to add, which counts as success. A missing
    // attribute is treated as 0.
    std::int32_t index = 0, attribute = 0;
    if (changed->GetValue("Command_PaperPathIndex", &index) != kDriverNoErr)
        return kDriverNoErr;
    if (changed->GetValue("RemoteCommandAttribute", &attribute) != kDriverNoErr)
        attribute = 0;
    // Bit value 4 or the mere presence of the LFP key lets the parameter through. Attribute 5 (4 +
    // 1) passes by itself; attribute 3 passes only with the key.
    if ((attribute & 4) == 0 && !changed->IsKeyExist("RemoteCommandAttributeLFP"))
        return kDriverNoErr;
    unsigned short parameter = 0;
    DriverStatus status = CRemotePP::GetParam(index, &parameter);
    CCFData bytes;
    // The two bytes are taken as they lie in memory: on a little-endian host 0x0102 is stored as
    // 02 01.
    if (status == kDriverNoErr)
        status = bytes.CreateData(&parameter, sizeof parameter);
    return status == kDriverNoErr ? changed->SetValue("PPCommandParam", bytes) : status;
}

// PrintOut calls this once the spool manager has stopped running, because the page count is taken
// from the finished print PDF, which must exist here.
DriverStatus CPTEDataManager::ChangePrintSetting(CPTESpoolFileManager* spoolFileManager)
{
    std::int32_t banner = 0;
    m_gestalt.Gestalt("BannerSpecAttribure", &banner);
    // These defaults stand for one uncollated copy without cutting; the lookups' statuses are
    // ignored.
    long copies = 1, autoCut = 0, copyMode = 1;
    m_printSettings.GetSetting("CopyNumber", &copies);
    m_printSettings.GetSetting("AutoCut", &autoCut);
    m_printSettings.GetSetting("CopyMode", &copyMode);
    std::int32_t optionCopies = 0;
    // When present, the CUPS option wins over CopyNumber, even if it is lower.
    if (m_optionDictionary.GetValue("com.apple.print.PrintSettings.PMCopies", &optionCopies) == kDriverNoErr)
        copies = optionCopies;
    std::int32_t pages = spoolFileManager->GetPrintPDF()->GetNumberOfPages();

    CCFMutableDictionary changed;
    DriverStatus status = changed.CreateMutableDictionaryCopy(m_printSettingRef.GetTypeRef(), 0);
    if (status != kDriverNoErr)
        return status;
    // Banner value 0 permits collation, 1 permits it only with auto cut on, and other values rule
    // it out. With copy mode 2, 3 copies and 4 pages, banner 1 and autoCut 0 leave Collate unset;
    // one page or one copy does so too.
    bool bannerAllows = banner == 0 || (banner == 1 && autoCut != 0);
    if ((copyMode == 2 || copyMode == 3) && copies > 1 && pages > 1 && bannerAllows)
        status = changed.SetValue("Collate", 1);
    if (status == kDriverNoErr)
        status = changed.SetValue("PageNumber", pages);
    return status == kDriverNoErr ? ReplacePrintSetting(changed) : status;
}

DriverStatus CPTEDataManager::WriteDebugParam(const CCFData* pdfData)
{
    CCFURL spoolFile;
    DriverStatus status = DebugFileURL("SpoolFile.pdf", &spoolFile);
    if (status != kDriverNoErr)
        return status;
    CCFString spoolPath;
    status = spoolFile.CopyFileSystemPath(&spoolPath, 1, kPathStylePOSIX);
    if (status != kDriverNoErr)
        return status;
    platform::Value arguments = platform::Value::array();
    // All six leading arguments must be present; with fewer, the call fails before either file is
    // written.
    for (std::int32_t i = 0; i < 6; ++i) {
        CCFString argument;
        if (GetArgument().GetAt(i, &argument) != kDriverNoErr)
            return kDriverParamErr;
        arguments.append(argument.GetUTF8());
    }
    // The spool path becomes element 6, the place where a CUPS filter receives its file name.
    arguments.append(spoolPath.GetUTF8());
    status = WriteDebugPropertyList(arguments, "DebugParameter.xml");
    if (status != kDriverNoErr)
        return status;
    CFILE file;
    status = file.Open(spoolFile, 4);
    // Null or empty data skips the write without an error, and the opened file still gets its
    // permission.
    if (status == kDriverNoErr && pdfData && pdfData->GetLength() > 0)
        status = file.WriteData(pdfData->GetBytePtr(), std::uint32_t(pdfData->GetLength()), nullptr);
    return status == kDriverNoErr ? UFileManager::SetPermission(spoolFile, 0644) : status;
}

// Hands out the member buffer itself, not a copy: a later SetPrinterStatus changes what the caller
// sees, and the pointer must not outlive this object.
DriverStatus CPTEDataManager::GetPrinterStatus(unsigned char** status)
{
    if (!status)
        return kDriverMemFullErr;
    *status = m_printerStatus;
    return kDriverNoErr;
}

DriverStatus CPTEDataManager::SetPrinterStatus(const unsigned char* status)
{
    if (!status)
        return kDriverMemFullErr;
    // Copies the full kPrinterStatusSize bytes, so the source must hold that many. It must not be
    // the buffer from GetPrinterStatus, since memcpy does not allow overlap.
    std::memcpy(m_printerStatus, status, kPrinterStatusSize);
    return kDriverNoErr;
}

DriverStatus CPTEDataManager::SetBRSData(unsigned char* data, unsigned long length)
{
    // The length is kept in 32 bits; 0x100000000 would become 0 in the cast. A rejected block
    // still belongs to the caller.
    if (!data || length == 0 || length > 0xFFFFFFFFul)
        return kDriverParamErr;
    // On success this object takes over the block. It has to come from malloc, because the next
    // call releases it with free, and each call needs a new block.
    std::free(m_brsData.Detach());
    m_brsData.Attach(data, std::uint32_t(length));
    return kDriverNoErr;
}

DriverStatus CPTEDataManager::GetBRSVersion(long* version) const
{
    CPrinterInfoDictionary info;
    DriverStatus status = m_machineData.GetPrinterInfoDictionary(&info);
    return status == kDriverNoErr ? info.GetBRSVersion(version) : status;
}

DriverStatus CPTEDataManager::CreateJobCancelCommand()
{
    CRemoteJH command;
    DriverStatus status = command.SetJobCancel();
    unsigned char* bytes = nullptr;
    unsigned long length = 0;
    if (status == kDriverNoErr)
        status = command.Get(&bytes, length);
    return status == kDriverNoErr ? SetJobCancelCommand(bytes, std::uint32_t(length)) : status;
}

DriverStatus CPTEDataManager::SetJobCancelCommand(const unsigned char* bytes, std::uint32_t length)
{
    return m_jobCancelCommand.Allocate(bytes, length);
}

DriverStatus CPTEDataManager::GetJobCancelCommand(unsigned char** bytes, std::uint32_t* length)
{
    // Without a stored command both outputs stay untouched. Otherwise the pointer refers to the
    // member's buffer, which the caller must not free.
    if (m_jobCancelCommand.GetSize() == 0)
        return kDriverParamErr;
    *bytes = m_jobCancelCommand.GetBuffer();
    *length = m_jobCancelCommand.GetSize();
    return kDriverNoErr;
}
