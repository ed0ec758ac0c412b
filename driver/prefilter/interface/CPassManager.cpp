// The pass modes of a prefilter job.
#include "interface/CPassManager.h"

#include "interface/CSettingManager.h"

// Turns three job settings into bits of the pass-mode words, which decide how the job is
// processed. OnInitialize must run before the getters, since they read through the settings
// pointer it stores. Later changes go through SetNPassMode, and both accessors find their word
// through one lookup.
DriverStatus CPassManager::OnInitialize(CSettingManager* settings)
{
    m_settings = settings;
    // One value serves the three reads; a failed read leaves it as it was.
    std::int32_t value = 0;
    // Unlike the two reads below, a failure here does not end the initialization; the bit just
    // stays unset.
    if (GetObjectDistinction(&value) == kDriverNoErr && value == 1)
        m_word3 |= std::int32_t(kObjectDistinction);
    DriverStatus status = GetRedEye(&value);
    if (status != kDriverNoErr)
        return status;
    // Both words are needed: word 2 asks for the photo work, and a rewrite is kept only when word
    // 3 is not 0.
    if (value == 1) {
        m_word2 |= std::int32_t(kRedEye);
        m_word3 |= std::int32_t(kRedEye);
    }
    status = GetColorManagement(&value);
    if (status != kDriverNoErr)
        return status;
    if (value == 1) {
        m_word2 |= std::int32_t(kGlint);
        m_word3 |= std::int32_t(kGlint);
    }
    return kDriverNoErr;
}

std::int32_t* CPassManager::word(int number)
{
    switch (number) {
    case 1:
        return &m_word1;
    case 2:
        return &m_word2;
    case 3:
        return &m_word3;
    // An unknown number has no word: reading it gives 0 and setting it does nothing.
    default:
        return nullptr;
    }
}

std::int32_t CPassManager::GetNPassMode(int number) const
{
    std::int32_t* w = const_cast<CPassManager*>(this)->word(number);
    return w ? *w : 0;
}

void CPassManager::SetNPassMode(int number, int operation, std::uint32_t bits)
{
    std::int32_t* w = word(number);
    if (!w)
        return;
    // Starting from 5, kSet with 2 gives 7, kClear with 4 then gives 3, and kAssign with 8 gives
    // 8. Another operation leaves the word alone.
    if (operation == kSet)
        *w = std::int32_t(std::uint32_t(*w) | bits);
    else if (operation == kClear)
        *w = std::int32_t(std::uint32_t(*w) & ~bits);
    else if (operation == kAssign)
        *w = std::int32_t(bits);
}

namespace {
DriverStatus read(const CSettingManager* settings, const char* key, std::int32_t* value)
{
    // Without settings, as before OnInitialize, the read fails and value is not touched.
    return settings ? settings->GetData(key, value) : kDriverMemFullErr;
}
} // namespace

DriverStatus CPassManager::GetColorManagement(std::int32_t* value) const { return read(m_settings, "ColorManagement", value); }
DriverStatus CPassManager::GetRedEye(std::int32_t* value) const { return read(m_settings, "FixRedEye", value); }
DriverStatus CPassManager::GetObjectDistinction(std::int32_t* value) const
{
    return read(m_settings, "ObjectDistinction", value);
}
