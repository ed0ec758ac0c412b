/*
 * Answers integer lookups from a printer's GestaltInfo table, which OnInitialize must load first.
 */
#include <driver/utility/CGestaltInfo.h>

DriverStatus CGestaltInfo::OnInitialize(const CCFDictionary* printerInfo)
{
    if (!printerInfo)
        return kDriverMemFullErr;
    return printerInfo->GetValue("GestaltInfo", static_cast<CCFObject*>(&m_table));
}

unsigned char CGestaltInfo::Gestalt(const DictionaryKey& key, std::int32_t* value) const
{
    std::int32_t v = 0;
    // On failure value keeps its old content.
    if (m_table.GetValue(key, &v) != kDriverNoErr)
        return 0;
    if (value)
        *value = v;
    return 1;
}
