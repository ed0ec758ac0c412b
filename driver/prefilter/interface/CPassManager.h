// The pass modes of a prefilter job: three words that decide what the prefilter does with it.
//
// Word 1 value 1 selects the copy pass (nothing sets it). Word 2 says what pass one collects images for
// (0x1 photo enhancement, 0x4 red-eye correction); word 3 what the rewrite draws (the same bits) and 0x8
// object distinction. The photo passes clear bits when their framework cannot be used.
#pragma once

#include <driver/utility/DriverStatus.h>

#include <cstdint>

class CSettingManager;

class CPassManager {
public:
    static constexpr std::uint32_t kGlint = 0x1;
    static constexpr std::uint32_t kRedEye = 0x4;
    static constexpr std::uint32_t kObjectDistinction = 0x8;
    enum Operation { kSet = 1, kClear = 2, kAssign = 3 };

    virtual ~CPassManager() = default;

    // -50 when "FixRedEye" or "ColorManagement" is missing; "ObjectDistinction" may be missing.
    DriverStatus OnInitialize(CSettingManager* settings);
    // Words 1 to 3; any other number gives 0.
    std::int32_t GetNPassMode(int word) const;
    // Words 1 to 3 and operations kSet, kClear, kAssign; anything else changes nothing.
    void SetNPassMode(int word, int operation, std::uint32_t bits);

    DriverStatus GetColorManagement(std::int32_t* value) const;
    DriverStatus GetRedEye(std::int32_t* value) const;
    DriverStatus GetObjectDistinction(std::int32_t* value) const;

private:
    std::int32_t* word(int number);

    CSettingManager* m_settings = nullptr;
    std::int32_t m_word1 = 0;
    std::int32_t m_word2 = 0;
    std::int32_t m_word3 = 0;
};
