// The typed view of the job's print settings and options, owner of the geometry, colour and copy objects.
//
// Getters of the print-setting dictionary fail with -50 for a missing key (or a value of another type)
// and then leave their output unchanged. The view keeps the dictionaries the convert manager delivered
// for the whole job; later changed copies live only in the data manager.
#pragma once

#include <driver/filter/pipeline/CPDFCopyMode.h>
#include <driver/filter/pipeline/CPDFLayout.h>
#include <driver/filter/pipeline/CPDFPaperAndPage.h>
#include <driver/filter/pipeline/CPDFResolution.h>
#include <driver/filter/raster/CPDFColorSync.h>

#include <driver/utility/CCFDictionary.h>
#include <driver/utility/CCFString.h>
#include <driver/utility/DriverTypes.h>

class CCGPDFDocument;

class CPTEPrintSettings {
public:
    virtual ~CPTEPrintSettings() = default;

    // -108 when any of the three is missing. Retains both dictionaries, then initialises colour,
    // resolution, layout, paper and copy mode in that order; the first failure is returned.
    DriverStatus OnInitialize(const CCFDictionary* printSettings, const CCFDictionary* options, CCGPDFDocument* document);

    CPDFResolution* GetResolution() { return &m_resolution; }
    CPDFLayout* GetLayout() { return &m_layout; }
    CPDFPaperAndPage* GetPaperAndPage() { return &m_paperAndPage; }
    CPDFColorSync* GetColorSync() { return &m_colorSync; }
    CPDFCopyMode* GetCopyMode() { return &m_copyMode; }
    const CCFDictionary& GetPrintSettingDictionary() const { return m_settings; }
    const CCFDictionary& GetOptionDictionary() const { return m_options; }

    unsigned char HasSetting(const DictionaryKey& key) const { return m_settings.IsKeyExist(key); }
    DriverStatus GetSetting(const DictionaryKey& key, long* value) const;
    DriverStatus GetSetting(const DictionaryKey& key, unsigned long* value) const;
    DriverStatus GetSetting(const DictionaryKey& key, double* value) const { return m_settings.GetValue(key, value); }
    DriverStatus GetSetting(const DictionaryKey& key, PMRect* value) const { return m_settings.GetValue(key, value); }
    // Any object, retained by the wrapper.
    DriverStatus GetSetting(const DictionaryKey& key, CCFObject* value) const { return m_settings.GetValue(key, value); }
    // A string value only.
    DriverStatus GetSetting(const DictionaryKey& key, CCFString* value) const;

    // A string of the option dictionary; -50 when missing or of another type.
    DriverStatus GetOption(const DictionaryKey& key, CCFString* value) const;
    // Numbers give their integer value, strings the number they begin with (0 for none), anything else
    // or a missing key the default. Always 0.
    DriverStatus GetOption(const DictionaryKey& key, long* value, long defaultValue) const;
    // A string counts only when it is exactly "true"; a boolean gives its value.
    bool IsOption(const DictionaryKey& key) const;

private:
    void const* OptionRef(const DictionaryKey& key) const;

    CCFDictionary m_settings;
    CCFDictionary m_options;
    CPDFResolution m_resolution;
    CPDFLayout m_layout;
    CPDFPaperAndPage m_paperAndPage;
    CPDFColorSync m_colorSync;
    CPDFCopyMode m_copyMode;
};
