// The typed view of the job's print settings and options, owner of the geometry and colour objects.
//
// Getters of the print-setting dictionary fail with -50 for a missing key (or a value of another type)
// and then leave their output unchanged.
#pragma once

#include <driver/filter/pipeline/CPDFLayout.h>
#include <driver/filter/pipeline/CPDFPaperAndPage.h>
#include <driver/filter/pipeline/CPDFResolution.h>
#include <driver/filter/raster/CPDFColorSync.h>

#include <driver/utility/CCFDictionary.h>
#include <driver/utility/CCGPDFDocument.h>
#include <driver/utility/CCGPDFPage.h>
#include <driver/utility/CCFString.h>
#include <driver/utility/CException.h>
#include <driver/utility/UPlatformRef.h>

#include <cstdint>
#include <cstdlib>

class CPTEPrintSettings {
public:
    virtual ~CPTEPrintSettings() = default;

    // Retains both dictionaries, then initialises colour, resolution, layout and paper in that order.
    DriverStatus OnInitialize(const CCFDictionary* printSettings, const CCFDictionary* options, CCGPDFDocument* document)
    {
        if (!printSettings || !options || !document || !printSettings->IsValid() || !options->IsValid())
            return kDriverMemFullErr;
        try {
            m_settings.Attach(printSettings->GetTypeRef(), 1);
            m_options.Attach(options->GetTypeRef(), 1);
            ThrowIfError(m_colorSync.OnInitialize(this));
            ThrowIfError(m_resolution.OnInitialize(this));
            ThrowIfError(m_layout.OnInitialize(this));
            ThrowIfError(m_paperAndPage.OnInitialize(this, document));
            return kDriverNoErr;
        } catch (const CException& e) {
            return e.GetErrorCode();
        }
    }

    CPDFResolution* GetResolution() { return &m_resolution; }
    CPDFLayout* GetLayout() { return &m_layout; }
    CPDFPaperAndPage* GetPaperAndPage() { return &m_paperAndPage; }
    CPDFColorSync* GetColorSync() { return &m_colorSync; }
    const CCFDictionary& GetPrintSettingDictionary() const { return m_settings; }

    unsigned char HasSetting(const DictionaryKey& key) const { return m_settings.IsKeyExist(key); }
    DriverStatus GetSetting(const DictionaryKey& key, long* value) const
    {
        std::int32_t number = 0;
        DriverStatus status = m_settings.GetValue(key, &number);
        if (status == kDriverNoErr)
            *value = number;
        return status;
    }
    DriverStatus GetSetting(const DictionaryKey& key, unsigned long* value) const
    {
        std::uint32_t number = 0;
        DriverStatus status = m_settings.GetValue(key, &number);
        if (status == kDriverNoErr)
            *value = number;
        return status;
    }
    DriverStatus GetSetting(const DictionaryKey& key, double* value) const { return m_settings.GetValue(key, value); }
    DriverStatus GetSetting(const DictionaryKey& key, PMRect* value) const { return m_settings.GetValue(key, value); }
    DriverStatus GetSetting(const DictionaryKey& key, CCFObject* value) const { return m_settings.GetValue(key, value); }

    DriverStatus GetOption(const DictionaryKey& key, CCFString* value) const
    {
        platform::Value text = UPlatformRef::ValueOf(optionRef(key));
        if (!text.isString())
            return kDriverParamErr;
        value->Attach(optionRef(key), 1);
        return kDriverNoErr;
    }
    // Numbers give their integer value, strings the number they begin with (0 for none), anything else
    // or a missing key the default.
    DriverStatus GetOption(const DictionaryKey& key, long* value, long defaultValue) const
    {
        platform::Value option = UPlatformRef::ValueOf(optionRef(key));
        if (option.isNumber())
            *value = long(option.toInteger());
        else if (option.isString())
            *value = std::strtol(option.asString().c_str(), nullptr, 10);
        else
            *value = defaultValue;
        return kDriverNoErr;
    }
    bool IsOption(const DictionaryKey& key) const
    {
        platform::Value option = UPlatformRef::ValueOf(optionRef(key));
        if (option.isString())
            return option.asString() == "true";
        return option.isBoolean() && option.asBoolean();
    }

private:
    void const* optionRef(const DictionaryKey& key) const
    {
        void const* value = nullptr;
        return m_options.GetValue(key, &value) == kDriverNoErr ? value : nullptr;
    }

    CCFDictionary m_settings;
    CCFDictionary m_options;
    CPDFResolution m_resolution;
    CPDFLayout m_layout;
    CPDFPaperAndPage m_paperAndPage;
    CPDFColorSync m_colorSync;
};

inline DriverStatus CPDFLayout::GetOrientation(long* orientation) const
{
    long landscape = 0, rotate180 = 0;
    DriverStatus status = m_settings->GetSetting("Landscape", &landscape);
    if (status == kDriverNoErr)
        status = m_settings->GetSetting("Rotate180", &rotate180);
    if (status != kDriverNoErr)
        return status;
    if (landscape == 1)
        *orientation = rotate180 == 1 ? kLandscape180 : kLandscape;
    else
        *orientation = rotate180 == 1 ? kPortrait180 : kPortrait;
    return kDriverNoErr;
}

inline DriverStatus CPDFResolution::GetPDFToRasterEnlarge(double* enlarge) const
{
    double resolution = 0;
    DriverStatus status = m_settings->GetSetting("InputResolutionV", &resolution);
    if (status == kDriverNoErr)
        *enlarge = resolution / 72.0;
    return status;
}

inline DriverStatus CPDFResolution::GetDriverBaseResolution(unsigned long* resolution) const
{
    *resolution = kDefaultBaseResolution;
    m_settings->GetSetting("BaseResolution", resolution);
    return kDriverNoErr;
}

inline DriverStatus CPDFPaperAndPage::OnInitialize(CPTEPrintSettings* settings, CCGPDFDocument* document)
{
    m_settings = settings;
    m_document = document;
    CCGPDFPage first;
    DriverStatus status = document ? document->GetPDFPage(1, &first) : kDriverMemFullErr;
    if (status == kDriverNoErr && !first.IsValid())
        status = kDriverMemFullErr;
    if (status != kDriverNoErr)
        return status;
    first.GetMediaBoxRect(&m_paper);
    long orientation = 0;
    status = settings->GetLayout()->GetOrientation(&orientation);
    if (status != kDriverNoErr)
        return status;
    m_portrait = m_paper;
    if (orientation == CPDFLayout::kLandscape || orientation == CPDFLayout::kLandscape180)
        m_portrait = CCGRect(m_paper.y, m_paper.x, m_paper.height, m_paper.width);
    return kDriverNoErr;
}

inline DriverStatus CPDFPaperAndPage::GetPDFConvetPaperSize(platform::graphics::Rect* rect) const
{
    double borderless = 0, zoom = 0;
    DriverStatus status = m_settings->GetSetting("BorderlessScalingFactor", &borderless);
    if (status == kDriverNoErr)
        status = m_settings->GetSetting("ZoomExpandRate", &zoom);
    if (status != kDriverNoErr)
        return status;
    CCGRect size = m_portrait;
    if (borderless > 1.0)
        size.RatioRect(borderless, borderless);
    size.RatioRect(zoom, zoom);
    *rect = size;
    return kDriverNoErr;
}

inline DriverStatus CPDFPaperAndPage::GetMargin(CMarginRect* margin, unsigned char inPixels) const
{
    PMRect paper, page;
    DriverStatus status = m_settings->GetSetting("OriginalPaperRect", &paper);
    if (status == kDriverNoErr)
        status = m_settings->GetSetting("OriginalPageRect", &page);
    if (status != kDriverNoErr)
        return status;
    CMarginRect result;
    result.SetMarginWithDifferenceRect(paper, page, 1);
    if (inPixels) {
        double horizontal = 0;
        status = m_settings->GetSetting("InputResolutionH", &horizontal);
        if (status != kDriverNoErr)
            return status;
        unsigned long base = CPDFResolution::kDefaultBaseResolution;
        m_settings->GetResolution()->GetDriverBaseResolution(&base);
        double factor = horizontal / double(base);
        result.RatioRect(factor, factor);
    }
    *margin = result;
    return kDriverNoErr;
}
