// The printer illustration in a pane over the driver data manager stand-in: layers named by the
// captions of the options' current choices, stacked in the driver's order; names that are no plain
// file name, empty names and missing files leave their layer out.
#include "CalderinTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2IllustrationPictures.h>
#include <calderin/CDRXV2PrinterIllustrationPreview.h>

#include <platform/ui/BitmapImageRep.h>
#include <platform/ui/GraphicsContext.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace calderin_test;
using platform::ui::Color;

namespace {

// Tag 30 ties the view to the entry SetUp puts in the tag table. The view measures 16 by 16, the
// same as the pictures and the bitmaps of draw(), so a point checked in a test is the same point
// of a picture.
constexpr const char* printerLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout>
  <TagTablePaneView identifier="pane" frame="0 0 200 100">
    <CDRXV2NibPrinterIllustrationPreview identifier="printer" tag="30" frame="0 0 16 16"/>
  </TagTablePaneView>
</layout>
)";

// 16 x 16: one colour, or the colour on rows `first` to `last` (from the top) and clear elsewhere.
std::string pngOf(Color colour, std::uint32_t first = 0, std::uint32_t last = 15)
{
    auto rep = *platform::ui::BitmapImageRep::create(16, 16);
    // Both ends count: 10 to 15 colours six rows of 16 pixels and leaves rows 0 to 9 clear. `last`
    // must stay below 16, the height of the bitmap.
    for (std::uint32_t y = first; y <= last; ++y)
        for (std::uint32_t x = 0; x < 16; ++x)
            rep->setColor(colour, x, y);
    const auto bytes = rep->pngData();
    return { bytes.begin(), bytes.end() };
}

platform::Value caption(const char* text) { return platform::Value::array({ text, "" }); }

// Alpha is compared as well, so a clear pixel does not pass for a black one. The tolerance leaves
// room for rounding when colours go through the PNG and the drawing.
bool near(const Color& a, const Color& b)
{
    return std::abs(a.red - b.red) < 0.05 && std::abs(a.green - b.green) < 0.05 && std::abs(a.blue - b.blue) < 0.05
        && std::abs(a.alpha - b.alpha) < 0.05;
}

// Each test opens its pane through open(), then checks the layer names through preview() or the
// pixels through draw().
class PrinterIllustration : public ::testing::Test, public OpenPane {
protected:
    void SetUp() override
    {
        registerPaneTestClasses();
        // The tag table outlives the fixture object, so TearDown empties it again for the tests
        // that follow.
        paneTagTable() = { { 30, { "CDRXV2PrinterIllustrationPreview", "" } } };
        CDRXV2IllustrationPictures::clear();
        // Body is red over the full square and Roll is blue on rows 10 to 15. The green
        // sub/Body.png really exists, so following a name with a folder would show up as green
        // instead of clear.
        sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", printerLayout },
            { "Body.png", pngOf(Color::rgb(1, 0, 0)) }, { "Roll.png", pngOf(Color::rgb(0, 0, 1), 10, 15) },
            { "sub/Body.png", pngOf(Color::rgb(0, 1, 0)) } });
    }
    void TearDown() override { paneTagTable().clear(); }
    // Opens the pane with the options of the picture, their current choices and the captions.
    void open(platform::Value options, platform::Value settings, platform::Value captions)
    {
        auto data = standardModelData();
        // The list is taken from the standard model, gets its entry 10 and is put back, so the
        // model's other options stay as they are.
        auto lists = data["Options"];
        lists.set("10", std::move(options));
        data.set("Options", lists);
        data.set("Settings", std::move(settings));
        data.set("Captions", std::move(captions));
        OpenPane::open(std::move(data));
    }
    std::shared_ptr<platform::ui::BitmapImageRep> draw()
    {
        auto rep = *platform::ui::BitmapImageRep::create(16, 16);
        // Without a pane or a view the fresh bitmap comes back undrawn, so a test that expects
        // clear pixels has to assert the pane first.
        if (auto* view = pane ? pane->findView("printer") : nullptr)
            view->cacheDisplay(rep);
        return rep;
    }
    CDRXV2PrinterIllustrationPreview* preview()
    {
        // `found` lets go of the control on return, so the raw pointer is good only while the open
        // pane's container keeps the control. The pane must not be null here.
        platform::Ref<CDRXV2Control> found;
        pane->getPDEViewController()->getControlContainer()->findControl(30, found);
        return dynamic_cast<CDRXV2PrinterIllustrationPreview*>(found.get());
    }
};

} // namespace

TEST_F(PrinterIllustration, LayersStackInTheDriversOrder)
{
    open(platform::Value::array({ "NVIJ_Body", "NVIJ_Roll" }),
        platform::Value::dictionary({ { "NVIJ_Body", "1" }, { "NVIJ_Roll", "1" } }),
        platform::Value::dictionary({ { "NVIJ_Body", platform::Value::dictionary({ { "1", caption("Body.png") } }) },
            { "NVIJ_Roll",
                platform::Value::dictionary({ { "1", caption("Roll.png") }, { "0", caption("") } }) } }));
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(preview(), nullptr);
    std::vector<std::string> names;
    ASSERT_EQ(preview()->getLayerImageFileNameArray(names), 0);
    EXPECT_EQ(names, (std::vector<std::string> { "Body.png", "Roll.png" }));
    const auto rep = draw();
    // Row 2 lies above Roll's band and row 12 inside it. Body covers both, so blue at row 12 shows
    // that Roll was drawn later.
    EXPECT_TRUE(near(rep->colorAt(8, 2), Color::rgb(1, 0, 0))) << "the body at the bottom of the stack";
    EXPECT_TRUE(near(rep->colorAt(8, 12), Color::rgb(0, 0, 1))) << "the roll unit drawn over it";

    // Another choice whose caption is empty: only that layer goes.
    ASSERT_EQ(system->get()->getPDEDataManager()->setStringDataValueByPPDOption("NVIJ_Roll", "0"), 0);
    // The pane is not opened again: a second drawing must pick up the changed choice by itself,
    // and red at row 12 shows Body still there.
    const auto without = draw();
    EXPECT_TRUE(near(without->colorAt(8, 12), Color::rgb(1, 0, 0)));
}

TEST_F(PrinterIllustration, ANameThatIsNoPlainFileNameIsLeftOut)
{
    open(platform::Value::array({ "NVIJ_Body", "NVIJ_Roll" }),
        platform::Value::dictionary({ { "NVIJ_Body", "1" }, { "NVIJ_Roll", "1" } }),
        platform::Value::dictionary(
            { { "NVIJ_Body", platform::Value::dictionary({ { "1", caption("sub/Body.png") } }) },
                { "NVIJ_Roll", platform::Value::dictionary({ { "1", caption("Missing.png") } }) } }));
    ASSERT_NE(pane, nullptr);
    const auto rep = draw();
    // Neither layer can be drawn here, one for its folder and one for its missing file, so both
    // rows stay clear.
    EXPECT_TRUE(near(rep->colorAt(8, 2), Color::clear())) << "a name with a folder reaches no file";
    EXPECT_TRUE(near(rep->colorAt(8, 12), Color::clear()));
}

TEST_F(PrinterIllustration, NoOptionsForThePictureLeaveTheViewEmpty)
{
    open(platform::Value::array(), platform::Value::dictionary(), platform::Value::dictionary());
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(preview(), nullptr);
    std::vector<std::string> names;
    // With an empty option list the call reports an error instead of success with no names.
    EXPECT_EQ(preview()->getLayerImageFileNameArray(names), kDRXParamErr);
    EXPECT_TRUE(near(draw()->colorAt(8, 8), Color::clear()));
}

TEST_F(PrinterIllustration, APartialRedrawDrawsTheWholeStackAndAViewOfAnotherClassGetsNone)
{
    open(platform::Value::array({ "NVIJ_Body", "NVIJ_Roll" }),
        platform::Value::dictionary({ { "NVIJ_Body", "1" }, { "NVIJ_Roll", "1" } }),
        platform::Value::dictionary({ { "NVIJ_Body", platform::Value::dictionary({ { "1", caption("Body.png") } }) },
            { "NVIJ_Roll", platform::Value::dictionary({ { "1", caption("Roll.png") } }) } }));
    ASSERT_NE(preview(), nullptr);
    const auto full = draw();
    auto* view = preview()->getNibPrinterIllustrationPreview();
    ASSERT_NE(view, nullptr);
    auto partial = *platform::ui::BitmapImageRep::create(16, 16);
    // The method is called directly, outside a view's own drawing, so it needs a current context.
    // That is reset before the status is asserted, because a failing ASSERT leaves the test at
    // once.
    platform::ui::GraphicsContext::setCurrent(platform::ui::GraphicsContext::withBitmapImageRep(partial));
    const auto status = preview()->nibPrinterIllustrationPreview(view, { 0, 0, 4, 4 });
    platform::ui::GraphicsContext::setCurrent(nullptr);
    ASSERT_EQ(status, 0);
    // Columns 8 and 14 lie outside the 4 by 4 rectangle passed in, so they match the full drawing
    // only if the rectangle does not limit the layers.
    for (std::uint32_t y : { 2u, 8u, 12u })
        for (std::uint32_t x : { 1u, 8u, 14u })
            EXPECT_TRUE(near(partial->colorAt(x, y), full->colorAt(x, y))) << x << ", " << y;

    auto other = platform::makeRef<CDRXV2PrinterIllustrationPreview>();
    // Initializing with a plain View succeeds; the wrong class shows only afterwards, as a null
    // preview view and an error from setupDataSource().
    ASSERT_EQ(other->onInitialize(nullptr, std::make_shared<platform::ui::View>(), {}), 0);
    EXPECT_EQ(other->getNibPrinterIllustrationPreview(), nullptr);
    EXPECT_EQ(other->setupDataSource(), kDRXMemFullErr) << "a nib view of another class";
}
