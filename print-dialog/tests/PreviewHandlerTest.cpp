// The preview handlers over the driver data manager stand-in: settings into parameter sets, pictures
// from the bundles, processing only when something changed, and the preview's pixels.
#include "CalderinTestSupport.h"

#include <calderin/CDRXV2ColorSliderPreviewHandler.h>
#include <calderin/CDRXV2GrayscalePreviewHandler.h>
#include <calderin/CDRXV2ZELOPreviewHandler.h>

#include <platform/core/File.h>
#include <platform/ui/BitmapImageRep.h>

#include <array>

using namespace calderin_test;

namespace {

// The function returns a value, so it cannot use ASSERT: a failed read marks the test failed with
// the path, and the caller goes on with an empty string.
std::string readFile(const std::string& path)
{
    auto contents = platform::File::read(path, 1 << 20);
    EXPECT_TRUE(contents.hasValue()) << path;
    return contents ? *contents : std::string();
}

std::string sample(const std::string& name)
{
    return readFile(std::string(SUITE_SOURCE_DIR) + "/print-dialog/resources/UIPluginResources/" + name);
}

std::string fixture(const std::string& name) { return readFile(std::string(SUITE_SOURCE_DIR) + "/print-dialog/tests/data/" + name); }

using RGB = std::array<int, 3>;

// A pixel of a picture's x R G B memory, from the top left.
RGB pixelAt(const CDRXV2PreviewImage* picture, int x, int y)
{
    // Rows may be longer than width times four, so the row offset comes from the picture's own
    // bytes per row; (10, 20) lies 20 rows plus 40 bytes in. Byte 0 is the unused x and is
    // skipped. There is no bounds check: the picture must be valid and hold the point.
    const std::uint8_t* p = picture->getPixelData() + std::size_t(y) * picture->getBytesPerRow() + std::size_t(x) * 4;
    return { p[1], p[2], p[3] };
}

constexpr int kGreyPatchX = 10, kGreyPatchY = 20;

class PreviewHandlers : public DialogTest {
protected:
    void SetUp() override
    {
        sandbox.writePlugInBundle({ { "ZELOPreviewImage.png", sample("ZELOPreviewImage.png") },
            { "Glint07-AutoPortrait.png", sample("Glint07-AutoPortrait.png") },
            { "Glint07-StdMono-J.png", sample("Glint07-StdMono-J.png") } });
    }

    // The ZELO settings neutral, the colour settings neutral, with `current` over the current values.
    void open(platform::Value current = platform::Value::dictionary(), platform::Value defaults = platform::Value::dictionary())
    {
        auto data = standardModelData();
        // Neutral is not zero for two codes: MoGm 3 gives the ZELO gamma of 180, and Gamm starts
        // at 1. IkDt is absent, and the duty cases below depend on that: reading it fails unless a
        // test supplies it.
        auto neutral = platform::Value::dictionary({ { "CirX", 0 }, { "CirY", 0 }, { "MoGm", 3 }, { "Mobr", 0 },
            { "MoCo", 0 }, { "ShTo", 0 }, { "HiTo", 0 }, { "MxOD", 0 }, { "HiPS", 0 }, { "Gamm", 1 }, { "Brit", 0 },
            { "Cont", 0 }, { "Satu", 0 }, { "Cyan", 0 }, { "Mage", 0 }, { "Yell", 0 } });
        // The caller's defaults come second so that they replace a neutral value of the same code.
        // The loop counts on get() handing back the shared dictionary, since set() has to reach
        // into `data` itself.
        for (const auto& given : { asDriverChoices(neutral), asDriverChoices(defaults) })
            for (const auto& [code, value] : given.asDictionary())
                data.get("Defaults").set(code, value);
        // Settings is replaced whole, not merged, so a code missing from `current` is answered
        // from Defaults. With just CirX given, mode 3 still arrives, because MoGm comes from the
        // neutral set.
        data.set("Settings", asDriverChoices(current));
        ASSERT_EQ(openWith(data), 0);
    }
    template <class Handler> platform::Ref<Handler> handler()
    {
        auto made = platform::makeRef<Handler>();
        EXPECT_EQ(made->onInitialize(system->get()), 0);
        return made;
    }
};

TEST_F(PreviewHandlers, TheZeloPreviewOfTheTonePointIsReddish)
{
    open(platform::Value::dictionary({ { "CirX", 75 } }));
    auto zelo = handler<CDRXV2ZELOPreviewHandler>();
    ASSERT_EQ(zelo->updatePreviewImage(), 0);
    ASSERT_TRUE(zelo->isValidModuleHandler());
    void* context = nullptr;
    EXPECT_EQ(zelo->getPreviewImageContext(&context), 0);
    EXPECT_EQ(context, zelo->getPreviewImage()->getCGContextRef());
    EXPECT_EQ(zelo->getZeloColorInfo().mode, 3);
    EXPECT_EQ(zelo->getZeloColorInfo().circle_x, 75);
    EXPECT_EQ(zelo->getZeloColorInfo().gamma, 180);
    EXPECT_EQ(zelo->getZeloColorStrBitmapInfo().sbiFormat, std::uint64_t(kZeloFormatXRGB));
    // The source must still be grey after processing: the result goes into a separate preview
    // picture, so the tint of one update is not the starting point of the next.
    EXPECT_EQ(pixelAt(zelo->getOriginalImage(), kGreyPatchX, kGreyPatchY), (RGB { 128, 128, 128 }));
    EXPECT_EQ(pixelAt(zelo->getPreviewImage(), kGreyPatchX, kGreyPatchY), (RGB { 161, 116, 129 }));

    // The same bytes read as an image of the bitmap: red first, so the patch shows reddish.
    CDRXV2CGImage image;
    ASSERT_EQ(image.createWithBitmapContext(zelo->getPreviewImage()->getCGBitmapContext(), false, nullptr, true, 0), 0);
    auto rgba = image.getCGImage()->toPremultipliedRGBA();
    // These pixels are packed without row padding and red is byte 0, so the index is (20 * width +
    // 10) * 4 with no byte skipped, unlike in pixelAt.
    const std::size_t at = (std::size_t(kGreyPatchY) * image.getWidth() + kGreyPatchX) * 4;
    EXPECT_EQ((RGB { rgba[at], rgba[at + 1], rgba[at + 2] }), (RGB { 161, 116, 129 }));

    // Kept for a person to look at: the preview as a PNG, its grey patch reddish.
    auto shown = platform::ui::BitmapImageRep::withImage(*image.getCGImage());
    ASSERT_TRUE(shown.hasValue());
    EXPECT_EQ((*shown)->colorAt(kGreyPatchX, kGreyPatchY), platform::ui::Color::rgb255(161, 116, 129));
    const auto artefact = std::filesystem::path(SUITE_BINARY_DIR) / "test-artefacts" / "ZELOPreview-CirX75.png";
    std::filesystem::create_directories(artefact.parent_path());
    auto png = (*shown)->pngData();
    ASSERT_FALSE(png.empty());
    ASSERT_TRUE(platform::File::writeAtomically(artefact, std::string(png.begin(), png.end())).hasValue());
}

TEST_F(PreviewHandlers, ASecondUpdateWithUnchangedSettingsProcessesNothing)
{
    open(platform::Value::dictionary({ { "CirY", 75 } }));
    auto zelo = handler<CDRXV2ZELOPreviewHandler>();
    ASSERT_EQ(zelo->updatePreviewImage(), 0);
    EXPECT_EQ(pixelAt(zelo->getPreviewImage(), kGreyPatchX, kGreyPatchY), (RGB { 138, 127, 94 }));
    std::uint8_t* marked = zelo->getPreviewImage()->getPixelData();
    // Byte 1 is the red of the top left pixel. Processing would overwrite the 7, so finding it
    // after the second update shows that the pixels were not written again.
    marked[1] = 7;
    ASSERT_EQ(zelo->updatePreviewImage(), 0);
    EXPECT_EQ(marked[1], 7) << "nothing changed, nothing processed";

    ScopedModelData::current().get("Settings").set("NVIJ_CirY", "0");
    ASSERT_EQ(zelo->updatePreviewImage(), 0);
    // The neutral result has red 0 in that corner, so the mark is gone once processing has run.
    // The pointer taken earlier is still used, which holds as long as an update reuses the
    // preview's memory.
    EXPECT_EQ(marked[1], 0) << "a changed setting is processed";
    EXPECT_NEAR(pixelAt(zelo->getPreviewImage(), kGreyPatchX, kGreyPatchY)[2], 128, 1);
}

TEST_F(PreviewHandlers, AFailedFillLeavesThePreviewAsItWas)
{
    open(platform::Value::dictionary({ { "CirX", 75 } }));
    auto zelo = handler<CDRXV2ZELOPreviewHandler>();
    ASSERT_EQ(zelo->updatePreviewImage(), 0);
    ScopedModelData::current().get("Settings").set("NVIJ_MoGm", "5");
    ScopedModelData::current().get("Settings").set("NVIJ_CirX", "0");
    // MoGm 5 has no gamma, so the set cannot be filled. CirX went to 0 in the same step, so
    // processing would have turned the patch grey; finding 161, 116, 129 shows that the failure
    // came before the pixels were touched.
    EXPECT_EQ(zelo->updatePreviewImage(), -50);
    EXPECT_EQ(zelo->getZeloColorInfo().mode, 0) << "the set stays all zero";
    EXPECT_EQ(pixelAt(zelo->getPreviewImage(), kGreyPatchX, kGreyPatchY), (RGB { 161, 116, 129 }));
}

TEST_F(PreviewHandlers, ThePreviewOfTheDefaultsIgnoresCurrentValues)
{
    open(platform::Value::dictionary({ { "CirX", 75 } }));
    auto defaults = handler<CDRXV2ZELOPreviewHandler>();
    // Called before the first update, so the set is filled from Defaults: CirX 75 in Settings
    // still gives circle_x 0, and a later CirY of -40 leaves the patch exactly as it was.
    defaults->fixesToDefaultImage();
    ASSERT_EQ(defaults->updatePreviewImage(), 0);
    EXPECT_EQ(defaults->getZeloColorInfo().circle_x, 0);
    auto grey = pixelAt(defaults->getPreviewImage(), kGreyPatchX, kGreyPatchY);
    for (int channel : grey)
        EXPECT_NEAR(channel, 128, 1);
    ScopedModelData::current().get("Settings").set("NVIJ_CirY", "-40");
    ASSERT_EQ(defaults->updatePreviewImage(), 0);
    EXPECT_EQ(pixelAt(defaults->getPreviewImage(), kGreyPatchX, kGreyPatchY), grey);
}

TEST_F(PreviewHandlers, AMachineBundlePictureWinsOverThePlugIns)
{
    sandbox.writeMachineBundle({ { "ZELOPreviewImage.png", fixture("palette.png") } });
    open();
    auto zelo = handler<CDRXV2ZELOPreviewHandler>();
    ASSERT_EQ(zelo->updatePreviewImage(), 0);
    // SetUp put a picture of the same name in the plug-in bundle, so the size tells which one was
    // loaded. The grey patch at (10, 20) would lie outside this one, hence the look at (0, 0).
    EXPECT_EQ(zelo->getOriginalImage()->getWidth(), 4.0) << "the machine bundle's 4 x 4 picture";
    EXPECT_EQ(pixelAt(zelo->getOriginalImage(), 0, 0), (RGB { 255, 0, 0 }));
    EXPECT_EQ(zelo->getPreviewImage()->getWidth(), 4.0);
}

TEST_F(PreviewHandlers, HostilePicturesGiveNoPreview)
{
    for (const char* file : { "bad_checksum.png", "zero_size.png", "header_larger_than_its_data.png",
             "sixteen_bit_truncated.png", "palette_without_plte.png", "not_png.png" }) {
        SCOPED_TRACE(file);
        // Each round overwrites the same file. The plug-in bundle still holds a good picture of
        // that name, so -50 also shows that a broken machine picture is an error and does not fall
        // back to it.
        sandbox.writeMachineBundle({ { "ZELOPreviewImage.png", fixture(file) } });
        open();
        auto zelo = handler<CDRXV2ZELOPreviewHandler>();
        EXPECT_EQ(zelo->updatePreviewImage(), -50);
        EXPECT_FALSE(zelo->getOriginalImage()->isValid());
    }
}

// A picture class whose name would leave the resources folder.
class EscapingPicture : public CDRXV2PreviewImage {
public:
    // The last part names a picture that SetUp wrote, so the refusal has to come from the folder
    // part in front of it.
    std::string getPreviewImageFileName() const override { return "../UIPluginResources/ZELOPreviewImage.png"; }
};

TEST_F(PreviewHandlers, PictureNamesAreBaseNamesOnly)
{
    open();
    auto picture = platform::makeRef<EscapingPicture>();
    ASSERT_EQ(picture->onInitialize(system->get()), 0);
    EXPECT_EQ(picture->createPreviewImage(CDRXV2PreviewImage::kSourceImage), -50);
    EXPECT_FALSE(picture->isValid());
    auto plain = platform::makeRef<CDRXV2ZELOPreviewImage>();
    ASSERT_EQ(plain->onInitialize(system->get()), 0);
    // The name is good here, so it is the kind kNone that is refused. A null system is refused
    // too, even on a picture that was initialised before.
    EXPECT_EQ(plain->createPreviewImage(CDRXV2PreviewImage::kNone), -50);
    EXPECT_FALSE(plain->isValid());
    EXPECT_EQ(plain->onInitialize(nullptr), -50);
}

TEST_F(PreviewHandlers, SettingsTranslateIntoParameterSets)
{
    struct Case {
        const char* name;
        const char* handler; // Z(ELO), S(lider), G(rey)
        platform::Value current;
        bool duty;
        OSStatus expected;
        // The index counts the 64-bit members of the set from `mode`, so reordering the struct
        // shifts what the rows check. 0 is the mode, 3 the gamma and 6 the duty; 7 to 9 hold ShTo,
        // HiTo and MxOD for ZELO but Cyan, Mage and Yell for the slider.
        std::vector<std::pair<int, std::int64_t>> fields; // field index -> value
    };
    using V = platform::Value;
    // Some codes are translated: MoGm 0 gives 240 and 4 gives 160, Gamm 2 gives 150, HiPS 2 gives
    // 1. The next code up, such as MoGm 5 or Gamm 3, fails with -50 and leaves zeros. The slider
    // negates its ink values, so Cyan 10 becomes -10 and Yell -5 becomes 5.
    const Case cases[] = {
        { "MoGm 0", "Z", V::dictionary({ { "MoGm", 0 } }), false, 0, { { 3, 240 } } },
        { "MoGm 4", "Z", V::dictionary({ { "MoGm", 4 } }), false, 0, { { 3, 160 } } },
        { "MoGm 5", "Z", V::dictionary({ { "MoGm", 5 } }), false, -50, { { 0, 0 }, { 3, 0 } } },
        { "HiPS 2", "Z", V::dictionary({ { "HiPS", 2 } }), false, 0, { { 10, 1 } } },
        { "HiPS 3", "Z", V::dictionary({ { "HiPS", 3 } }), false, -50, { { 0, 0 } } },
        { "ZELO values as they are", "Z",
            V::dictionary({ { "CirY", -30 }, { "Mobr", 5 }, { "MoCo", -5 }, { "ShTo", 3 }, { "HiTo", -3 }, { "MxOD", -20 } }),
            false, 0, { { 0, 3 }, { 2, -30 }, { 4, 5 }, { 5, -5 }, { 7, 3 }, { 8, -3 }, { 9, -20 }, { 11, 0 } } },
        { "Cyan 10, Yell -5", "S", V::dictionary({ { "Cyan", 10 }, { "Yell", -5 }, { "Mage", 2 } }), false, 0,
            { { 0, 1 }, { 7, -10 }, { 8, -2 }, { 9, 5 } } },
        { "slider Gamm 2", "S", V::dictionary({ { "Gamm", 2 }, { "Satu", -7 } }), false, 0, { { 3, 150 }, { 10, -7 } } },
        { "slider Gamm 3", "S", V::dictionary({ { "Gamm", 3 } }), false, -50, { { 0, 0 } } },
        { "greyscale Gamm 2", "G", V::dictionary({ { "Gamm", 2 }, { "Brit", 4 } }), false, 0, { { 0, 2 }, { 3, 150 }, { 4, 4 } } },
        { "greyscale ignores colours", "G", V::dictionary({ { "Cyan", 20 }, { "Satu", 9 } }), false, 0,
            { { 7, 0 }, { 10, 0 } } },
        { "duty off never reads IkDt", "Z", V::dictionary(), false, 0, { { 6, 0 } } },
        { "duty on without IkDt fails", "S", V::dictionary(), true, -50, { { 0, 0 } } },
        { "duty on reads IkDt", "G", V::dictionary({ { "IkDt", 12 } }), true, 0, { { 6, 12 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.current);
        platform::Ref<CDRXV2PreviewHandler> h;
        if (c.handler[0] == 'Z')
            h = handler<CDRXV2ZELOPreviewHandler>();
        else if (c.handler[0] == 'S')
            h = handler<CDRXV2ColorSliderPreviewHandler>();
        else
            h = handler<CDRXV2GrayscalePreviewHandler>();
        // Set before the fill, because the flag decides whether IkDt is read at all.
        h->setIsApplyDuty(c.duty);
        EXPECT_EQ(h->setupZeloColorInfo(), c.expected);
        const std::int64_t* fields = &h->getZeloColorInfo().mode;
        for (auto [index, value] : c.fields)
            EXPECT_EQ(fields[index], value) << "field " << index;
    }
}

TEST_F(PreviewHandlers, TheColourPreviewsProcessTheirSamples)
{
    open(platform::Value::dictionary({ { "Cyan", -20 } }));
    auto slider = handler<CDRXV2ColorSliderPreviewHandler>();
    ASSERT_EQ(slider->updatePreviewImage(), 0);
    // Cyan -20 is negated to 20 and raises red alone: 128 + 20 = 148. White is at 255 already and
    // stays. The greyscale handler below runs on the same settings, ignores Cyan and keeps 128 in
    // all three channels.
    EXPECT_EQ(pixelAt(slider->getPreviewImage(), kGreyPatchX, kGreyPatchY), (RGB { 148, 128, 128 }));
    EXPECT_EQ(pixelAt(slider->getPreviewImage(), 40, 20), (RGB { 255, 255, 255 })) << "white stays white";
    auto grey = handler<CDRXV2GrayscalePreviewHandler>();
    ASSERT_EQ(grey->updatePreviewImage(), 0);
    EXPECT_EQ(pixelAt(grey->getPreviewImage(), kGreyPatchX, kGreyPatchY), (RGB { 128, 128, 128 }));
}

} // namespace
