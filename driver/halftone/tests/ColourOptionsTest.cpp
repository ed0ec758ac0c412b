// The colour info's option list and the clear-ink switch of the colour path.
#include <ClearInk.h>
#include <Color3d.h>
#include <ColorChange.h>
#include <QrvStatus.h>

#include "MemoryScope.h"

#include <halftone/tools/HostRecordBuilder.h>

#include <gtest/gtest.h>

#include <vector>

using stipplex::tools::OptionList;

// Both readers look up entries by id in the same list: 768 gives the duty factor, 514 the id data,
// 560 the calibration and 769 the correction modes. An absent duty factor reads as -1 and absent
// data as a null pointer.
TEST(ColourOptions, AbsentEntriesAndTheFirstOfAnIdWin)
{
    int32_t duty = 0;
    SmbCorrectData data{};
    OptionList empty;
    qrv_init_duty_factor(&duty, empty.data());
    qrv_init_smb_correct_data(&data, empty.data());
    EXPECT_EQ(duty, -1);
    EXPECT_EQ(data.idCorrectData, nullptr);
    EXPECT_EQ(data.calibrationData, nullptr);
    EXPECT_EQ(data.correctModes, nullptr);
    qrv_init_duty_factor(&duty, nullptr);
    EXPECT_EQ(duty, -1);

    OptionList nullDuty;
    // The null entry comes first on purpose: the search stops at it and does not go on to the 900
    // behind it.
    nullDuty.addNull(768).addInt(768, 900);
    qrv_init_duty_factor(&duty, nullDuty.data());
    EXPECT_EQ(duty, -1) << "a null pointer counts as absent, and the first entry wins";

    OptionList full;
    // The second 768 entry must not replace the 900 of the first. The two modes {1, 1000} are
    // stored as 2, 1, 1000, which is why the last value is found at index 2.
    full.addInt(768, 900).addInt(768, 500).add(514, {1, 2}).add(560, {3}).addInts(769, {1, 1000});
    qrv_init_duty_factor(&duty, full.data());
    qrv_init_smb_correct_data(&data, full.data());
    EXPECT_EQ(duty, 900);
    ASSERT_NE(data.idCorrectData, nullptr);
    EXPECT_EQ(data.idCorrectData[1], 2);
    ASSERT_NE(data.calibrationData, nullptr);
    EXPECT_EQ(data.calibrationData[0], 3);
    ASSERT_NE(data.correctModes, nullptr);
    EXPECT_EQ(data.correctModes[0], 2) << "a count, then the values";
    EXPECT_EQ(data.correctModes[2], 1000);
}

// Each LutInfo carries its own switch, and the attribute byte of a pixel selects which of the two
// applies. Here the first clears the ink and the second keeps it.
TEST(ClearInk, SwitchesClearTheClearInkByColourInfo)
{
    MemoryScope scope;
    int32_t status = -1;
    INK_INFO* ink = QRVInitInkInfo(16, 2, scope.memory, &status);
    ASSERT_NE(ink, nullptr);
    LutInfo first{}, second{};
    first.clearInkOff = 1;
    second.clearInkOff = 0;
    // With 1 as the first argument a second LUT is required, so a null one is refused; the last
    // block passes 0 and goes without.
    EXPECT_EQ(QRVInitClearOnOff(1, &first, nullptr, 1, scope.memory, &status), nullptr);
    EXPECT_EQ(status, QRV_ERR_BAD_OBJECT);
    CLEAR_INK_INFO* two = QRVInitClearOnOff(1, &first, &second, 1, scope.memory, &status);
    ASSERT_NE(two, nullptr);
    H_CONV_STRUCT_TAG h{};
    ASSERT_EQ(QRVSetHConvInfo(&h, 0), QRV_OK);
    const uint8_t attributes[8] = {0x55, 0, 0x55, 0, 0, 0, 0x55, 0x55};  // read every second byte
    auto fill = [&] {
        uint32_t* line = QRVGetInkBuffer(ink, 1);
        for (int w = 0; w < 8; ++w)
            line[w] = 0x11111111;
    };
    fill();
    const uint8_t* planes[4] = {nullptr, nullptr, attributes, nullptr};
    EXPECT_EQ(QRVClearOnOff(ink, two, planes, 8, 0, &h), QRV_ERR_HALFTONE_ARGUMENT) << "the fourth plane is missing";
    planes[3] = attributes;
    ASSERT_EQ(QRVClearOnOff(ink, two, planes, 8, 0, &h), QRV_OK);
    const uint32_t* line = QRVGetInkBuffer(ink, 1);
    // Word w takes attribute byte 2w, so the four words see 0x55, 0x55, 0 and 0x55. 0x55 selects
    // the first LUT, whose switch clears the word; 0 selects the second, so word 2 keeps its fill.
    EXPECT_EQ(std::vector<uint32_t>(line, line + 4), (std::vector<uint32_t>{0, 0, 0x11111111, 0}));
    // The call moves the caller's plane pointer past the bytes of the band. It stands at 8 and not
    // 16, so the refused call before it did not move it.
    EXPECT_EQ(planes[2], attributes + 8);
    EXPECT_EQ(QRVGetInkBuffer(ink, 0)[0], 0u) << "the other ink is untouched";

    // A clear-ink index of -1 stands for no such ink, and ink 1 keeps its fill although the first
    // LUT's switch is set.
    CLEAR_INK_INFO* none = QRVInitClearOnOff(0, &first, nullptr, -1, scope.memory, &status);
    ASSERT_NE(none, nullptr);
    fill();
    ASSERT_EQ(QRVClearOnOff(ink, none, planes, 8, 0, &h), QRV_OK);
    EXPECT_EQ(QRVGetInkBuffer(ink, 1)[0], 0x11111111u) << "an ink set without clear ink";
}
