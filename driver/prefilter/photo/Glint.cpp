// The binding of the photo-enhancement framework.
#include "photo/Glint.h"

#include "interface/CPreFilterPPDFile.h"
#include "interface/CPrintModeManager.h"
#include "interface/PrintParameter.h"
#include "photo/TwoPass.h"

#include <driver/utility/CCFBundle.h>
#include <driver/utility/CCFString.h>
#include <driver/utility/CCFURL.h>

#include <cstring>
#include <iterator>
#include <string>

short LoadFrameworkBundle(std::unique_ptr<CCFBundle>* out, const char* posixPath)
{
    auto bundle = std::make_unique<CCFBundle>();
    CCFURL url;
    if (!posixPath || url.CreateFromFileSystem(posixPath, nullptr, 1, kPathStylePOSIX) != kDriverNoErr
        || bundle->Create(url) != kDriverNoErr)
        return Glint::kNoBundle;
    *out = std::move(bundle);
    return 0;
}

Glint::Glint(PrintParameter* parameters) : m_parameters(parameters)
{
    if (GetGlintProc() != 0)
        return;
    CPrintModeManager* modes = parameters->GetPrintModeManager();
    if (modes->GetGlintInfo(m_info) != kDriverNoErr) {
        m_enhance = modes->GetEnhance();
        m_stretch = modes->GetStretch();
        return;
    }
    std::memset(m_info.cleared, 0, sizeof m_info.cleared);
    m_info.reserved = 0;
    if (modes->GetGlintExternInfo(m_ext) != kDriverNoErr) {
        m_info.extParam = nullptr;
        m_enhance = modes->GetEnhance();
        m_stretch = modes->GetStretch();
        return;
    }
    m_info.extParam = &m_ext;
    m_enhance = modes->GetEnhance();
    m_stretch = modes->GetStretch();
    if (m_getSupportInfo(&m_format, &m_supportMask, &m_further, &m_enhance, &m_stretch, nullptr, m_enhance, m_stretch,
            &m_info)
        == 0)
        CallPhotoCreateJob();
}

Glint::~Glint() { CleanupClass(); }

short BindImagelift(PrintParameter* parameters, std::unique_ptr<CCFBundle>* bundle, const ImageliftEntry* entries,
    std::size_t count)
{
    CPrintModeManager* modes = parameters ? parameters->GetPrintModeManager() : nullptr;
    CPreFilterPPDFile* ppd = modes ? modes->GetPPDFile() : nullptr;
    if (!ppd)
        return short(kDriverMemFullErr);
    CCFString path;
    DriverStatus status = ppd->GetImageliftFrameworkPath(&path);
    if (status != kDriverNoErr)
        return short(status);
    short loaded = LoadFrameworkBundle(bundle, path.GetUTF8().c_str());
    if (loaded != 0)
        return loaded;
    for (std::size_t i = 0; i < count; ++i) {
        if ((*bundle)->GetFunction(entries[i].name, entries[i].slot) != kDriverNoErr || !*entries[i].slot)
            return Glint::kMissingEntryPoint;
    }
    return 0;
}

short Glint::GetGlintProc()
{
    const ImageliftEntry entries[] = {{"PhotoGetSupportInfo", reinterpret_cast<void**>(&m_getSupportInfo)},
        {"PhotoCreateJob", reinterpret_cast<void**>(&m_createJob)},
        {"PhotoDestroyJob", reinterpret_cast<void**>(&m_destroyJob)}, {"PhotoCreate", reinterpret_cast<void**>(&m_create)},
        {"PhotoInit", reinterpret_cast<void**>(&m_init)}, {"PhotoDoSamp", reinterpret_cast<void**>(&m_doSamp)},
        {"PhotoGetSizeInfo", reinterpret_cast<void**>(&m_getSizeInfo)},
        {"PhotoSrcAdd", reinterpret_cast<void**>(&m_srcAdd)}, {"PhotoDestGet", reinterpret_cast<void**>(&m_destGet)},
        {"PhotoSrcRelease", reinterpret_cast<void**>(&m_srcRelease)},
        {"PhotoDestroy", reinterpret_cast<void**>(&m_destroy)},
        {"PhotoDoEnhance", reinterpret_cast<void**>(&m_doEnhance)}};
    short status = BindImagelift(m_parameters, &m_bundle, entries, std::size(entries));
    if (status != 0)
        return status;
    if (IsAboveGlintVersion(15)) {
        void* function = nullptr;
        if (m_bundle->GetFunction("PhotoSetColorSpace", &function) != kDriverNoErr || !function)
            return kMissingEntryPoint;
        m_setColorSpace = reinterpret_cast<PhotoSetColorSpaceProc>(function);
    }
    return 0;
}

bool Glint::IsAboveGlintVersion(std::uint32_t version) const
{
    CPrintModeManager* modes = m_parameters ? m_parameters->GetPrintModeManager() : nullptr;
    std::int32_t value = 0;
    return modes && modes->GetGlintVersion(&value) == kDriverNoErr && std::uint32_t(value) >= version;
}

int Glint::CallPhotoCreateJob()
{
    _PrtInfo2 printer {};
    CPrintModeManager* modes = m_parameters->GetPrintModeManager();
    DriverStatus status = modes->GetPtrInfo2(printer);
    if (status != kDriverNoErr)
        return status;
    char resource[260] = {};
    CCFString path;
    if (modes->GetPPDFile() && modes->GetPPDFile()->GetGlintResourcePath(&path) == kDriverNoErr) {
        const std::string text = path.GetUTF8();
        if (text.size() >= sizeof resource)
            return kDriverParamErr;
        std::memcpy(resource, text.data(), text.size());
        printer.resourcePath = resource;
    }
    return m_createJob(m_enhance, m_stretch, &m_info, &printer, &m_job, nullptr);
}

int Glint::CallPhotoCreate(pm_image_param* group)
{
    SPhotoParameter block {};
    SPhotoParameter* parameter = &block;
    if ((group->groupType & m_supportMask) && group->sampling) {
        parameter = nullptr;
    } else {
        block.size = sizeof block;
        block.frameworkWord = m_info.frameworkWord;
        block.minusOne[0] = block.minusOne[1] = -1;
        block.five = 5;
    }
    return m_create(m_job, parameter, &m_photo, this);
}

void Glint::completeRecord(_StrBitmapInfo* bitmap) const
{
    bitmap->bytesPerRow = bitmap->width * 3;
    bitmap->format = m_format;
    bitmap->bitsPerPixel = 24;
    std::memset(bitmap->reserved, 0, sizeof bitmap->reserved);
}

int Glint::CallPhotoInit(pm_image_param* group, _StrBitmapInfo* source, _StrBitmapInfo* destination, std::uint32_t mode)
{
    const std::int32_t stretch = (m_parameters->GetPrintModeManager()->GetStretch() != 0 && group->stretchPermitted) ? 1 : 0;
    if (m_fixedValue == 0)
        m_fixedValue = 0x1680000;
    completeRecord(source);
    completeRecord(destination);
    int result = m_init(m_photo, stretch, source, destination, &m_fixedValue, m_supportMask, &m_marginLeft, &m_marginTop,
        &m_marginRight, &m_marginBottom, &m_initWord, mode, 0);
    if (result == 0)
        group->fastMode = 0;
    else if (result == kImageliftFastMode) {
        group->fastMode = 1;
        result = 0;
    }
    return result;
}

void Glint::ReCalcFRect(FRect rect, int* x0, int* y0, int* x1, int* y1)
{
    if (x0)
        *x0 = RoundHalfAway(rect.x0);
    if (y0)
        *y0 = RoundHalfAway(rect.y0);
    if (x1)
        *x1 = RoundHalfAway(rect.x1);
    if (y1)
        *y1 = RoundHalfAway(rect.y1);
}

void Glint::ReCalibCGPoint(FPoint point, int* x, int* y, int, int)
{
    *x = RoundHalfAway(point.x);
    *y = RoundHalfAway(point.y);
}

int Glint::CallPhotoDoSamp(FPoint origin, _StrBitmapInfo* bitmap, std::uint8_t* pixels, bool last)
{
    int x = 0, y = 0;
    ReCalibCGPoint(origin, &x, &y, bitmap->width, bitmap->height);
    completeRecord(bitmap);
    int result = m_doSamp(m_photo, x, y, bitmap, pixels, last ? 1 : 0);
    return result == kImageliftSampleDone ? 0 : result;
}

int Glint::CallPhotoGetSizeInfo(FRect* rect)
{
    int x0, y0, x1, y1;
    ReCalcFRect(*rect, &x0, &y0, &x1, &y1);
    x0 -= m_marginLeft;
    y0 -= m_marginTop;
    x1 += m_marginRight - 1;
    y1 += m_marginBottom - 1;
    int result = m_getSizeInfo(m_photo, 1, &x0, &y0, &x1, &y1);
    if (result != 0) {
        *rect = FRect{};
        return result;
    }
    *rect = FRect{double(x0), double(y0), double(x1 + 1), double(y1 + 1)};
    return 0;
}

int Glint::CallPhotoSrcAdd(FPoint origin, _StrBitmapInfo* bitmap, std::uint8_t* pixels)
{
    int x = 0, y = 0;
    ReCalibCGPoint(origin, &x, &y, bitmap->width, bitmap->height);
    bitmap->bytesPerRow = bitmap->width * 3;
    return m_srcAdd(m_photo, x, y, bitmap, pixels);
}

int Glint::CallPhotoGetDest(FRect rect, _StrBitmapInfo* bitmap, std::uint8_t* pixels)
{
    const int x = int(rect.x0), y = int(rect.y0);
    const int width = int(GetFRectWidth(&rect)), height = int(GetFRectHeight(&rect));
    bitmap->bytesPerRow = width * 3;
    std::memset(bitmap->reserved, 0, sizeof bitmap->reserved);
    return m_destGet(m_photo, x, y, width, height, bitmap, pixels, x, y);
}

void Glint::CallPhotoSrcRelease(FRect rect)
{
    int x0, y0, x1, y1;
    ReCalcFRect(rect, &x0, &y0, &x1, &y1);
    (void)m_srcRelease(m_photo, x0, y0, x1, y1);
}

void Glint::CallPhotoDoEnhance(_StrBitmapInfo* bitmap, std::uint8_t* pixels)
{
    completeRecord(bitmap);
    (void)m_doEnhance(m_photo, bitmap, pixels, bitmap, pixels, this);
}

void Glint::CallPhotoDestroy()
{
    if (m_destroy)
        (void)m_destroy(m_photo);
    m_photo = nullptr;
}

int Glint::CallPhotoSetColorSpace(int code)
{
    if (!IsAboveGlintVersion(15) || !m_setColorSpace)
        return 0;
    return m_setColorSpace(m_job, code);
}

namespace {
void releaseString(const void*& string)
{
    if (string) {
        CCFString owner;
        owner.Attach(string, 0);
        string = nullptr;
    }
}
} // namespace

void Glint::CleanupClass()
{
    releaseString(m_ext.componentFolder);
    releaseString(m_ext.componentName);
    if (m_job && m_destroyJob) {
        (void)m_destroyJob(m_job);
        m_job = nullptr;
    }
}
