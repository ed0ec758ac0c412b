/*
 * Collects a run of neighbouring options that share an embed key into one nested dictionary,
 * delivered under that key. The shared index moves past the options taken, so the calling parser
 * carries on behind them.
 */
#include <driver/utility/CEmbedCUPSOptionParseData.h>

#include <driver/utility/CCUPSOptionParser.h>
#include <driver/utility/UPlatformRef.h>

unsigned char CEmbedCUPSOptionParseData::IsMyEmbedCUPSOption(std::int32_t index)
{
    std::string name;
    std::string key = m_embedKey.GetUTF8();
    // The key may stand anywhere in the option name, not just at its start. An empty key is
    // refused first, because find would report it in every name.
    return !key.empty() && OptionAt(index, &name, nullptr) && name.find(key) != std::string::npos;
}

DriverStatus CEmbedCUPSOptionParseData::CreateEmbedCUPSOptionParseData(const CCFString& embedKey, std::int32_t* index,
    CCFString* key, CCFObject* value)
{
    if (!index)
        return kDriverMemFullErr;
    DriverStatus status = m_embedKey.Create(embedKey.GetTypeRef());
    if (status != kDriverNoErr)
        return status;
    status = m_dictionary.CreateMutableDictionary(0, nullptr, nullptr);
    if (status != kDriverNoErr)
        return status;
    // The run ends at the first option that does not match: with key "Tray" and options TrayA,
    // TrayB, Size, TrayC, starting at 0 and taking one option per step, index stops at 2 and TrayC
    // is left out.
    while (IsMyEmbedCUPSOption(*index)) {
        std::int32_t before = *index;
        std::string k;
        platform::Value v;
        status = Flatten(index, &k, &v);
        if (status != kDriverNoErr)
            return status;
        m_dictionary.SetValue(k, UPlatformRef::Borrow(v));
        // Keeps the loop from repeating the same option when Flatten left index alone.
        if (*index == before)
            ++*index;
    }
    if (m_parser) {
        status = m_parser->AdjustCUPSPrintingData(&m_dictionary);
        if (status != kDriverNoErr)
            return status;
    }
    Deliver(m_embedKey.GetUTF8(), UPlatformRef::ValueOf(m_dictionary.GetTypeRef()), key, value);
    return kDriverNoErr;
}
