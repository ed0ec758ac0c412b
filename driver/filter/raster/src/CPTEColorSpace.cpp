/*
 * Chooses the colour space that pages are rendered in and builds it in this object. It starts from
 * device RGB, lets a CUPS option replace that, and then takes the target printer's profile when
 * emulation is on, or else the profile embedded in the spooled PDF's output intent. Later steps
 * replace the earlier choice, so their order sets the precedence. The CUPS option and the embedded
 * profile may be absent, but the target printer's profile is required once emulation is on.
 */
#include <driver/filter/raster/CPTEColorSpace.h>

#include <driver/filter/pipeline/CPTEDataManager.h>

#include <driver/utility/UPlatformRef.h>
#include <driver/utility/CCFData.h>
#include <driver/utility/CCFString.h>
#include <driver/utility/CCFURL.h>
#include <driver/utility/CColorSyncProfile.h>
#include <driver/utility/CException.h>
#include <driver/utility/CFILE.h>
#include <driver/utility/CCGPDFDocument.h>
#include <driver/utility/CCGPDFObjects.h>
#include <driver/utility/UEnv.h>
#include <driver/utility/UFileManager.h>
#include <driver/utility/UNorvoCache.h>

#include "AdobeRGBSpace.h"

DriverStatus CPTEColorSpace::InitializeColorSpace(const CCGPDFDocument* spooled)
{
    // The steps below use m_dataManager unchecked, so they rely on this test.
    if (!m_dataManager)
        return kDriverMemFullErr;
    try {
        ThrowIfError(CreateDeviceRGB());
        ThrowIfError(InitializeColorSpaceFromHandOffColorSpace());
        if (m_dataManager->GetPrintSettings()->GetColorSync()->IsEmulationMode())
            ThrowIfError(InitializeColorSpaceFromTargetPrinterProfile());
        else
            ThrowIfError(InitializeColorSpaceFromEmbedPrinterProfile(spooled));
        return kDriverNoErr;
    } catch (const CException& e) {
        return e.GetErrorCode();
    }
}

DriverStatus CPTEColorSpace::InitializeColorSpaceFromHandOffColorSpace()
{
    void const* option = nullptr;
    // Without the option, or with a value that is not a string, the device RGB space stays and
    // this is not an error.
    if (m_dataManager->GetCUPSOption().GetValue("APCustomColorMatchingProfile", &option) != kDriverNoErr)
        return kDriverNoErr;
    platform::Value name = UPlatformRef::ValueOf(option);
    if (!name.isString())
        return kDriverNoErr;
    if (name.asString() == "sRGB")
        return CreateWithName("sRGB");
    if (name.asString() == "AdobeRGB")
        return CreateAdobeRGBColorSpace(this);
    // Any other name falls back to generic RGB: "Foo" ends here, not in an error.
    return CreateWithName("GenericRGB");
}

DriverStatus CPTEColorSpace::InitializeColorSpaceFromTargetPrinterProfile()
{
    return m_dataManager->GetPrintSettings()->GetColorSync()->GetTargetPrinterColorSpace(this);
}

DriverStatus CPTEColorSpace::InitializeColorSpaceFromEmbedPrinterProfile(const CCGPDFDocument* spooled)
{
    CCGPDFDictionary catalog, intent;
    // Just entry 0 of this array is used; further output intents are ignored.
    CCGPDFArray intents;
    CCGPDFStream stream;
    // Any of the three missing leaves the space as it is.
    if (GetPDFCatalog(spooled, &catalog) != kDriverNoErr || catalog.GetValue("OutputIntents", &intents) != kDriverNoErr
        || intents.GetValue(0, &intent) != kDriverNoErr || intent.GetValue("DestOutputProfile", &stream) != kDriverNoErr)
        return kDriverNoErr;
    CCFData data;
    DriverStatus status = stream.GetData(&data, nullptr);
    // Once a profile stream is found, failing to read or open it is an error, unlike its absence.
    if (status != kDriverNoErr)
        return status;
    CColorSyncProfile profile;
    status = GetEmbedPrinterProfile(data, &profile);
    if (status != kDriverNoErr)
        return status;
    return CreateWithPlatformColorSpace(static_cast<void*>(profile));
}

DriverStatus CPTEColorSpace::GetPDFCatalog(const CCGPDFDocument* document, CCGPDFDictionary* catalog) const
{
    if (!document || !catalog)
        return kDriverMemFullErr;
    return document->GetPDFDocumentCatalog(catalog);
}

DriverStatus CPTEColorSpace::GetEmbedPrinterProfile(const CCFData& data, CColorSyncProfile* profile) const
{
    if (!profile)
        return kDriverMemFullErr;
    // This branch opens the profile from memory; the rest of the method goes through a temporary
    // file in the print cache.
    if (UEnv::IsAboveOSVersion(kOSVersion10_6))
        return profile->OpenProfile(data);

    CCFString path;
    // Declared outside the try so that the catch can delete the file.
    CCFURL file;
    try {
        ThrowIfError(GetDestnationProfilePath(&path));
        ThrowIfError(file.CreateFromFileSystem(path, nullptr, 0, kPathStylePOSIX));
        {
            // The inner scope destroys the writer before OpenProfile reads the same file by its
            // path.
            CFILE out;
            ThrowIfError(out.Open(file, kFileModeWrite));
            ThrowIfError(out.WriteData(data.GetBytePtr(), std::uint32_t(data.GetLength()), nullptr));
        }
        ProfileLocation location;
        location.locType = 5;
        std::string text = path.GetUTF8();
        // A path as long as the field is refused too, so at least one byte stays free after the
        // text.
        if (text.size() >= sizeof location.path)
            CException::Throw(kDriverParamErr);
        text.copy(location.path, text.size());
        ThrowIfError(profile->OpenProfile(location));
        UFileManager::DeleteFile(file);
        return kDriverNoErr;
    } catch (const CException& e) {
        // The failure may come before the URL was made or the file written, hence both tests.
        if (file.IsValid() && UFileManager::IsExist(file))
            UFileManager::DeleteFile(file);
        return e.GetErrorCode();
    }
}

DriverStatus CPTEColorSpace::GetDestnationProfilePath(CCFString* path) const
{
    if (!path || !m_dataManager)
        return kDriverMemFullErr;
    CCFURL cache;
    CCFString queue, job, folder;
    DriverStatus status = UNorvoCache::GetPrintCache(&cache, 1);
    if (status == kDriverNoErr)
        status = m_dataManager->GetArgument().GetAt(CCUPSFilterArgument::kQueue, &queue);
    if (status == kDriverNoErr)
        status = m_dataManager->GetArgument().GetAt(CCUPSFilterArgument::kJobID, &job);
    if (status == kDriverNoErr)
        status = cache.CopyFileSystemPath(&folder, 1, kPathStylePOSIX);
    if (status != kDriverNoErr)
        return status;
    // Queue and job keep the files of different jobs apart: queue "Lab" and job "12" give
    // NVProfile_Lab_12.icc.
    std::string name = "NVProfile_" + queue.GetUTF8() + "_" + job.GetUTF8() + ".icc";
    // The queue name and job come from the command line: a separator in them must not leave the cache.
    if (name.find('/') != std::string::npos)
        return kDriverParamErr;
    return path->Create((folder.GetUTF8() + "/" + name).c_str());
}
