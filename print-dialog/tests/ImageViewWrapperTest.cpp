// Image-view wrappers: the enabled image, its greyed copy while disabled, and the nib's own picture.
#include "CalderinTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2ImageView.h>
#include <calderin/CDRXV2SystemIconImageView.h>

#include <platform/ui/BitmapImageRep.h>
#include <platform/ui/Image.h>
#include <platform/ui/ImageView.h>

#include <gtest/gtest.h>

using namespace calderin_test;

namespace {

// Uses EXPECT since the ASSERT macros of GoogleTest return without a value and so cannot be used
// in a function that returns one. One flat colour means that any sampled pixel stands for the
// whole image.
platform::ui::ImageRef solidImage(platform::ui::Color colour)
{
    auto rep = platform::ui::BitmapImageRep::create(4, 4);
    EXPECT_TRUE(rep.hasValue());
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 4; ++x)
            (*rep)->setColor(colour, x, y);
    return platform::ui::Image::withRepresentations({ 4, 4 }, { *rep });
}

// A view and its wrapper, taken through onInitialize and then onCreate. The test keeps its own
// share of the view, so it can see what the wrapper puts there.
struct Wrapped {
    std::shared_ptr<platform::ui::ImageView> view = std::make_shared<platform::ui::ImageView>();
    platform::Ref<CDRXV2ImageView> control = platform::makeRef<CDRXV2ImageView>();
    Wrapped()
    {
        EXPECT_EQ(control->onInitialize(nullptr, view, {}), 0);
        EXPECT_EQ(control->onCreate({}), 0);
    }
};

TEST(ImageViewWrapper, ADisabledViewShowsAGreyedCopyMadeOncePerImage)
{
    Wrapped wrapped;
    const auto red = solidImage(platform::ui::Color::rgb(1, 0, 0));
    ASSERT_EQ(wrapped.control->setImage(red), 0);
    EXPECT_EQ(wrapped.view->image(), red);

    ASSERT_EQ(wrapped.control->setEnable(false), 0);
    const auto greyed = wrapped.view->image();
    ASSERT_TRUE(greyed);
    EXPECT_NE(greyed, red);
    // Pure red has green 0, and half way to white lifts it to about 0.5; the limit of 0.4 leaves
    // room for rounding.
    EXPECT_GT(greyed->bestRepresentation(4)->colorAt(1, 1).green, 0.4) << "half way to white";
    // A refresh while disabled has to keep the same image object. A copy made anew would look
    // alike but fail this comparison.
    wrapped.control->updateControlImage();
    EXPECT_EQ(wrapped.view->image(), greyed) << "made once";

    ASSERT_EQ(wrapped.control->setEnable(true), 0);
    // The very same object comes back, so the wrapper has to remember the enabled image apart from
    // the greyed one on the view.
    EXPECT_EQ(wrapped.view->image(), red);
    EXPECT_EQ(wrapped.control->addImageByFileNameWithSystemBundle(""), 0);
    EXPECT_EQ(wrapped.view->image(), red) << "an empty name adds nothing";

    // Changing the image while disabled has to drop the stored greyed copy, or the view would go
    // on showing the red one. Blue has red 0, so a value above 0.4 again shows the lightening.
    wrapped.control->setEnable(false);
    const auto blue = solidImage(platform::ui::Color::rgb(0, 0, 1));
    ASSERT_EQ(wrapped.control->setImage(blue), 0);
    ASSERT_TRUE(wrapped.view->image());
    EXPECT_NE(wrapped.view->image(), greyed) << "a new image gets a new greyed copy";
    EXPECT_GT(wrapped.view->image()->bestRepresentation(4)->colorAt(1, 1).red, 0.4);
}

TEST(ImageViewWrapper, TheNibPictureAndASystemIconSurviveARefresh)
{
    auto view = std::make_shared<platform::ui::ImageView>();
    const auto picture = solidImage(platform::ui::Color::black());
    // Placed on the view before the wrapper is attached, as a loaded nib would have it. The
    // wrapper is never given an image, and its refresh must not clear this one.
    view->setImage(picture);
    auto control = platform::makeRef<CDRXV2ImageView>();
    ASSERT_EQ(control->onInitialize(nullptr, view, {}), 0);
    ASSERT_EQ(control->onCreate({}), 0);
    ASSERT_EQ(control->onCreateFinish({}), 0);
    SNSUpdateControlInfo info;
    EXPECT_EQ(control->updateControlData(info), 0);
    EXPECT_EQ(view->image(), picture);

    auto iconView = std::make_shared<platform::ui::ImageView>();
    auto icon = platform::makeRef<CDRXV2SystemIconImageView>();
    ASSERT_EQ(icon->onInitialize(nullptr, iconView, {}), 0);
    // The icon is set after onInitialize alone, without onCreate, and is still there after the
    // refresh. It is recognised by its name, not by its pixels.
    ASSERT_EQ(icon->setSystemIcon(drxOSType("caut")), 0);
    EXPECT_EQ(icon->updateControlData(info), 0);
    ASSERT_TRUE(iconView->image());
    EXPECT_EQ(iconView->image()->name(), "caut");
}

// PNG bytes of a 4 by 4 picture: opaque `left` in the left half, the right half clear.
std::string halfPicture(platform::ui::Color left)
{
    auto rep = platform::ui::BitmapImageRep::create(4, 4);
    EXPECT_TRUE(rep.hasValue());
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 2; ++x)
            (*rep)->setColor(left, x, y);
    auto png = (*rep)->pngData();
    return std::string(png.begin(), png.end());
}

TEST(ImageViewWrapper, PicturesFromTheResourcesAreDrawnOverEachOther)
{
    // The pane classes are registered and the bundle is written before the pane opens, because the
    // layout names TestPaneView and the pictures are read from that bundle. Tag 40 finds the
    // wrapper and the identifier "picture" finds the view.
    OpenPane opened;
    registerPaneTestClasses();
    opened.sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", R"(<layout>
  <TestPaneView identifier="pane" frame="0 0 100 100"><ImageView identifier="picture" tag="40" frame="0 0 4 4"/></TestPaneView>
</layout>)" },
        { "red.png", halfPicture(platform::ui::Color::rgb(1, 0, 0)) },
        { "green.png", halfPicture(platform::ui::Color::rgb(0, 1, 0)) } });
    opened.open(standardModelData());
    platform::Ref<CDRXV2Control> found;
    ASSERT_TRUE(opened.pane->getPDEViewController()->getControlContainer()->findControl(40, found));
    // findControl hands out the base type, so the cast also checks that the layout's ImageView
    // element got an image-view wrapper.
    auto* control = dynamic_cast<CDRXV2ImageView*>(found.get());
    ASSERT_NE(control, nullptr);
    auto* view = opened.pane->findView<platform::ui::ImageView>("picture");

    // An empty second name means no overlay and is no error, unlike the name of a file that does
    // not exist, which fails below.
    ASSERT_EQ(control->setImageByFileNameWithSystemBundle("red.png", ""), 0);
    EXPECT_EQ(view->image()->bestRepresentation(4)->colorAt(0, 0).red, 1.0);
    ASSERT_EQ(control->addImageByFileNameWithSystemBundle("green.png"), 0);
    // Both pictures paint this pixel, so it tells the order: green 1.0 and red 0.0 mean the added
    // picture lies on top. Drawn the other way round, the values would be swapped.
    const auto both = view->image()->bestRepresentation(4)->colorAt(0, 0);
    EXPECT_EQ(both.green, 1.0) << "the overlay is drawn over the picture";
    EXPECT_EQ(both.red, 0.0);
    // The first file exists, but the missing overlay fails the whole call. Had red.png been
    // applied on its own, the green value checked at the end would have dropped to 0.
    EXPECT_EQ(control->setImageByFileNameWithSystemBundle("red.png", "missing.png"), -50);
    EXPECT_EQ(control->setImageByFileNameWithSystemBundle("../red.png"), -50) << "base names only";
    EXPECT_EQ(view->image()->bestRepresentation(4)->colorAt(0, 0).green, 1.0) << "a failure keeps the image";
}

} // namespace
