// The typed view of the job's print settings and options.
#include <driver/filter/pipeline/CPTEPrintSettings.h>

#include <driver/utility/CException.h>
#include <driver/utility/UPlatformRef.h>

#include <platform/core/Value.h>

#include <cstdint>
#include <cstdlib>

// Gives typed access to the job's print settings and options, and sets up the objects for colour,
// resolution, layout, paper and copies that build on them. Both dictionaries are attached before
// those objects are initialized, since each of them is handed this one to read from. GetSetting
// reports a missing key as an error, whereas the numeric GetOption falls back to the caller's
// default and IsOption to false.
DriverStatus CPTEPrintSettings::OnInitialize(const CCFDictionary* printSettings, const CCFDictionary* options,
    CCGPDFDocument* document)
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
        ThrowIfError(m_copyMode.OnInitialize(this));
        return kDriverNoErr;
    } catch (const CException& e) {
        // The first object that fails skips the rest, and its error code leaves here as an
        // ordinary status.
        return e.GetErrorCode();
    }
}

DriverStatus CPTEPrintSettings::GetSetting(const DictionaryKey& key, long* value) const
{
    std::int32_t number = 0;
    DriverStatus status = m_settings.GetValue(key, &number);
    // On failure the caller's variable is left alone, so a value preset there survives.
    if (status == kDriverNoErr)
        *value = number;
    return status;
}

DriverStatus CPTEPrintSettings::GetSetting(const DictionaryKey& key, unsigned long* value) const
{
    std::uint32_t number = 0;
    DriverStatus status = m_settings.GetValue(key, &number);
    if (status == kDriverNoErr)
        *value = number;
    return status;
}

DriverStatus CPTEPrintSettings::GetSetting(const DictionaryKey& key, CCFString* value) const
{
    void const* ref = nullptr;
    // A value of another type under this key is treated like a missing one.
    if (m_settings.GetValue(key, &ref) != kDriverNoErr || !UPlatformRef::ValueOf(ref).isString())
        return kDriverParamErr;
    value->Attach(ref, 1);
    return kDriverNoErr;
}

void const* CPTEPrintSettings::OptionRef(const DictionaryKey& key) const
{
    void const* value = nullptr;
    // Null stands for an option that was not found.
    return m_options.GetValue(key, &value) == kDriverNoErr ? value : nullptr;
}

DriverStatus CPTEPrintSettings::GetOption(const DictionaryKey& key, CCFString* value) const
{
    void const* ref = OptionRef(key);
    if (!UPlatformRef::ValueOf(ref).isString())
        return kDriverParamErr;
    value->Attach(ref, 1);
    return kDriverNoErr;
}

DriverStatus CPTEPrintSettings::GetOption(const DictionaryKey& key, long* value, long defaultValue) const
{
    platform::Value option = UPlatformRef::ValueOf(OptionRef(key));
    // Options may come as numbers or as text. Text is read up to the first character that is no
    // digit, so "12pt" gives 12 and "abc" gives 0, not the default. The default serves only absent
    // options and other types, and the call reports success in each case.
    if (option.isNumber())
        *value = long(option.toInteger());
    else if (option.isString())
        *value = std::strtol(option.asString().c_str(), nullptr, 10);
    else
        *value = defaultValue;
    return kDriverNoErr;
}

bool CPTEPrintSettings::IsOption(const DictionaryKey& key) const
{
    platform::Value option = UPlatformRef::ValueOf(OptionRef(key));
    // Only the exact text "true" counts: "True", "yes" and "1" are all false.
    if (option.isString())
        return option.asString() == "true";
    return option.isBoolean() && option.asBoolean();
}
