// The photo-enhancement and rotation settings of a prefilter job.
#include "interface/CPrintModeManager.h"

#include "interface/CPassManager.h"
#include "interface/CPreFilterDataManager.h"
#include "interface/CPreFilterPPDFile.h"
#include "interface/CSettingManager.h"

#include <driver/utility/CCFString.h>

// Translates the job's raw integer settings into the values and records used for photo
// enhancement. OnInitialize must run first: it borrows the setting manager and PPD from the data
// manager, and the pass manager from its caller, and all of them must outlive this object. Its
// result is that of SetGlintMode, so an unreadable "ColorManagement" fails it. The getters read
// through the setting manager, some scaling the number, and the record-filling methods combine
// those getters, two of them only when the pass modes ask for enhancement.
DriverStatus CPrintModeManager::OnInitialize(CPreFilterDataManager* dataManager, CPassManager* passManager)
{
    m_dataManager = dataManager;
    m_settings = dataManager ? dataManager->GetSettingManager() : nullptr;
    m_ppd = dataManager ? dataManager->GetPPDFile() : nullptr;
    m_passManager = passManager;
    return SetGlintMode();
}

DriverStatus CPrintModeManager::SetGlintMode()
{
    DriverStatus status = GetColorCorrectionType(&m_colorCorrectionType);
    if (status != kDriverNoErr)
        return status;
    // The stored type is "ColorManagement" plus one, so a raw setting of 1 arrives here as 2 and
    // turns both switches on. Any other type leaves them at their initial 0.
    if (m_colorCorrectionType == 2) {
        m_enhance = 1;
        m_stretch = 1;
    }
    return kDriverNoErr;
}

DriverStatus CPrintModeManager::read(const char* key, std::int32_t* value) const
{
    // Without a setting manager the answer is kDriverMemFullErr, which callers handle like any
    // other failed read.
    return m_settings ? m_settings->GetData(key, value) : kDriverMemFullErr;
}

bool CPrintModeManager::NeedPDFRotate() const
{
    std::int32_t rotate = 0, nup = 0;
    return read("NVRotate180", &rotate) == kDriverNoErr && read("Nup", &nup) == kDriverNoErr && rotate == 1 && nup == 0;
}

DriverStatus CPrintModeManager::GetGamma(std::uint32_t* gamma) const
{
    std::int32_t value = 0;
    DriverStatus status = read("HalftoneGamma", &value);
    // Positive values are divided by 10 and truncated: 18 gives 1 and 5 gives 0. Zero and negative
    // values skip the division, and a negative one wraps in the unsigned result, so -1 becomes
    // 4294967295.
    if (status == kDriverNoErr)
        *gamma = std::uint32_t(value > 0 ? value / 10 : value);
    return status;
}

DriverStatus CPrintModeManager::GetGlintDCamera(std::int32_t* value) const
{
    std::int32_t camera = 0, skin = 0;
    DriverStatus status = read("GlintDigitalCamera", &camera);
    if (status == kDriverNoErr)
        status = read("GlintBeautifulSkin", &skin);
    // Both settings are folded into one number, so 1 and 1 give 2. Both keys must be present, or
    // nothing is written.
    if (status == kDriverNoErr)
        *value = camera + skin;
    return status;
}

namespace {
// Reads the key and, on success, stores the scaled value.
template <class F>
DriverStatus scaled(const CSettingManager* settings, const char* key, std::int32_t* value, F f)
{
    // Reading into a local keeps the caller's value untouched when the key is missing.
    std::int32_t raw = 0;
    DriverStatus status = settings ? settings->GetData(key, &raw) : kDriverMemFullErr;
    if (status == kDriverNoErr)
        *value = f(raw);
    return status;
}
} // namespace

DriverStatus CPrintModeManager::GetGlintGain(std::int32_t* value) const
{
    // A setting of 3 gives a gain of 15.
    return scaled(m_settings, "GlintGain", value, [](std::int32_t v) { return v * 5; });
}

DriverStatus CPrintModeManager::GetGlintFilter(std::int32_t* value) const
{
    // Shifts the setting down by one, so 1 becomes 0 and 0 becomes -1; GetGlintTone does the same.
    return scaled(m_settings, "GlintFilter", value, [](std::int32_t v) { return v - 1; });
}

DriverStatus CPrintModeManager::GetGlintTone(std::int32_t* value) const
{
    return scaled(m_settings, "GlintTone", value, [](std::int32_t v) { return v - 1; });
}

DriverStatus CPrintModeManager::GetMediaID(std::int32_t* value) const { return read("MediaID", value); }

DriverStatus CPrintModeManager::GetInputResolution(std::int32_t* horizontal, std::int32_t* vertical) const
{
    std::int32_t h = 0, v = 0;
    DriverStatus status = read("InputResolutionH", &h);
    if (status == kDriverNoErr)
        status = read("InputResolutionV", &v);
    // Both numbers are stored together, so a missing vertical resolution does not leave a new
    // horizontal one beside an old vertical one.
    if (status == kDriverNoErr) {
        *horizontal = h;
        *vertical = v;
    }
    return status;
}

DriverStatus CPrintModeManager::GetColorCorrectionType(std::int32_t* value) const
{
    return scaled(m_settings, "ColorManagement", value, [](std::int32_t v) { return v + 1; });
}

DriverStatus CPrintModeManager::GetGlintVersion(std::int32_t* value) const
{
    return m_ppd ? m_ppd->GetGlintVersion(value) : kDriverMemFullErr;
}

namespace {
// Tests a single bit, so word 2 may carry others: 0x5 passes and 0x4 does not. A null pass manager
// counts as not asking.
bool asksForGlint(const CPassManager* passes)
{
    return passes && (std::uint32_t(passes->GetNPassMode(2)) & CPassManager::kGlint);
}
} // namespace

DriverStatus CPrintModeManager::GetPtrInfo2(_PrtInfo2& info) const
{
    if (!asksForGlint(m_passManager))
        return kDriverParamErr;
    std::int32_t media = 0;
    DriverStatus status = GetMediaID(&media);
    if (status != kDriverNoErr)
        return status;
    info.kind = 1;
    info.mediaID = media;
    return kDriverNoErr;
}

DriverStatus CPrintModeManager::GetGlintInfo(_GlintInfo& info) const
{
    if (!asksForGlint(m_passManager))
        return kDriverParamErr;
    // The record carries its own size, set before any setting is read. The reads then stop at the
    // first failure and leave the later fields as they were, so the record is complete only when
    // the status is 0.
    info.size = sizeof(_GlintInfo);
    DriverStatus status = GetGlintTone(&info.tone);
    if (status == kDriverNoErr)
        status = GetGlintFilter(&info.filter);
    if (status == kDriverNoErr)
        status = GetGlintGain(&info.gain);
    if (status == kDriverNoErr)
        status = GetGlintDCamera(&info.camera);
    return status;
}

DriverStatus CPrintModeManager::GetGlintExternInfo(_GlintExtParam& info) const
{
    DriverStatus status = GetGamma(&info.gamma);
    // A gamma failure is reported first; with a good gamma, a missing PPD gives kDriverMemFullErr.
    if (status != kDriverNoErr || !m_ppd)
        return status != kDriverNoErr ? status : kDriverMemFullErr;
    CCFString folder, name;
    status = m_ppd->GetOkaoDirPath(&folder);
    if (status != kDriverNoErr)
        return status;
    // Detach passes the string to the record. Without it, the local CCFString would still hold the
    // string when it is destroyed on return.
    info.componentFolder = folder.Detach();
    // The component name is optional: without the attribute the field becomes null and the call
    // still succeeds.
    info.componentName = m_ppd->GetOkaoFrameworkName(&name) == kDriverNoErr ? name.Detach() : nullptr;
    return kDriverNoErr;
}

CPreFilterPPDFile* CPrintModeManager::GetPPDFile() const { return m_ppd; }
