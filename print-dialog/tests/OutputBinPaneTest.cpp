// The output-bin pane built from its layout over the classic model's fixture: each view's wrapper and
// setting, greyed popups, the preview area folding the pane to its collapsed height (never under 173
// points), the printer picture's layers in order, the output picture with the staple position, and the
// summary.
#include "ClassicPaneTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2OutputBinControls.h>
#include <calderin/CDRXV2OutputBinPanelObject.h>
#include <calderin/CDRXV2OutputBinView.h>

#include <platform/ui/Application.h>
#include <platform/ui/BitmapImageRep.h>
#include <platform/ui/Button.h>
#include <platform/ui/ImageView.h>
#include <platform/ui/PopUpButton.h>

using namespace calderin_test;

namespace {

// Opens the output-bin pane over model data and a layout that a test may change first, and reads
// back what the pane shows. Pictures are judged by the colour of single pixels, so a test can tell
// which layer is on top at a column without comparing whole images.
class OutputBinPane : public ClassicPaneTest {
protected:
    void SetUp() override
    {
        ClassicPaneTest::SetUp();
        registerPaneTestClasses();
    }
    // Takes the data by value, so a test can alter its own copy of the classic model. Some tests
    // call this several times; they look up views, wrappers and the panel again after each call,
    // since these belong to the pane opened last.
    void openOutputBin(platform::Value data = classicModelData(), std::optional<std::string> layout = std::nullopt)
    {
        openPane("NVIJ_Pane_OutputBin", "OutputBin_C208", std::move(data), std::move(layout));
    }
    // The identifier must name an image view of the layout, as the lookup's result is used
    // unchecked. The image itself may be null, which is how a cleared picture shows.
    platform::ui::ImageRef picture(const char* identifier)
    {
        return pane->findView<platform::ui::ImageView>(identifier)->image();
    }
    // The colour of the picture at a column, as "grey", "red" ... ("none" without a picture).
    std::string colourAt(const char* identifier, int x)
    {
        auto image = picture(identifier);
        if (!image)
            return "none";
        // Samples row 20 for each column, so the layers are told apart by x alone.
        const auto colour = image->bestRepresentation(40)->colorAt(x, 20);
        const struct {
            const char* name;
            double r, g, b;
        } names[] = { { "grey", 128, 128, 128 }, { "red", 255, 0, 0 }, { "green", 0, 255, 0 }, { "blue", 0, 0, 255 },
            { "navy", 0, 0, 128 }, { "yellow", 255, 255, 0 }, { "olive", 128, 128, 0 }, { "cyan", 0, 200, 200 },
            { "magenta", 255, 0, 255 } };
        // Each channel may be off by less than 3 of 255, so a grey of 126 still counts as "grey".
        // A colour that matches no entry becomes "other" and shows up as such in a failed
        // comparison.
        for (const auto& name : names)
            if (std::abs(colour.red * 255 - name.r) < 3 && std::abs(colour.green * 255 - name.g) < 3
                && std::abs(colour.blue * 255 - name.b) < 3)
                return name.name;
        return "other";
    }
    // Needs an open pane whose panel 0 is the output-bin panel; for another type the cast would
    // give null.
    CDRXV2OutputBinPanelObject& panel() { return *dynamic_cast<CDRXV2OutputBinPanelObject*>(system->panel(0)); }
};

TEST_F(OutputBinPane, EachViewGetsTheWrapperSettingAndPaneIDOfTheTable)
{
    openOutputBin();
    // Each row gives the view's identifier, its pane ID, the wrapper's class and the setting's
    // code. A label carries the code of the control it describes, as 1 and 10 share "OBin"; the
    // disclosure, its caption and the preview area all share "IconPrev".
    expectWrappers({
        { "outputTray", 1, "CDRXV2OutputBinOutputBinPopUpButton", "OBin" },
        { "outputMethod", 2, "CDRXV2PopupButton", "OMth" },
        { "stapling", 3, "CDRXV2PopupButton", "Stpl" },
        { "outputPicture", 4, "CDRXV2OutputBinOutputPreviewImageView", "OBOutPrv" },
        { "printerPicture", 5, "CDRXV2OutputBinPrinterPreviewImageView", "OBPrnPrv" },
        { "outputTrayLabel", 10, "CDRXV2TextField", "OBin" },
        { "outputMethodLabel", 11, "CDRXV2TextField", "OMth" },
        { "staplingLabel", 12, "CDRXV2TextField", "Stpl" },
        { "disclosure", 13, "CDRXV2OutputBinIconPreviewDisclosure", "IconPrev" },
        { "previewLabel", 14, "CDRXV2TextField", "IconPrev" },
        { "previewArea", 15, "CDRXV2OutputBinPreviewAreaBox", "IconPrev" },
    });
    EXPECT_EQ(pane->findView<platform::ui::PopUpButton>("outputTray")->titleOfSelectedItem(), "Face Down Tray");
    EXPECT_EQ(pane->findView<platform::ui::Button>("disclosure")->title(), "") << "never localized: the caption beside it names it";
}

TEST_F(OutputBinPane, OnlyABoxTitledFifteenIsThePreviewArea)
{
    // "15 " and "015x" both begin with a number equal to 15, so a lenient conversion would accept
    // them. The title has to match as a whole.
    const struct {
        const char* title;
        bool previewArea;
    } cases[] = { { "15", true }, { "15 ", false }, { "015x", false }, { "16", false }, { "", false } };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::string("title \"") + entry.title + "\"");
        // Only the title differs from the plug-in's own layout, so the wrapper's class and pane ID
        // can change for no other reason.
        openOutputBin(classicModelData(),
            replacedOnce(pluginLayout("OutputBin_C208"), R"(title="15")", std::string("title=\"") + entry.title + "\""));
        auto* box = wrapperOf("previewArea");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getControlClassName() == "CDRXV2OutputBinPreviewAreaBox", entry.previewArea);
        EXPECT_EQ(box->getPaneID() == 15, entry.previewArea);
    }
}

TEST_F(OutputBinPane, APopupWithoutChoicesStaysShownGreyedAndItsLabelUsable)
{
    auto data = classicModelData();
    // Its choices exist, but none is allowed now.
    data.set("AllRanges", platform::Value::dictionary({ { "NVIJ_OMth", platform::Value::array({ "0", "1" }) } }));
    // An empty range greys the popup but must not hide it. The label shares the setting's code, so
    // it could easily be greyed along with the popup; its wrapper has to stay enabled.
    data.get("Ranges").set("NVIJ_OMth", platform::Value::array());
    openOutputBin(data);
    auto* popup = pane->findView<platform::ui::PopUpButton>("outputMethod");
    auto* label = pane->findView<platform::ui::View>("outputMethodLabel");
    EXPECT_FALSE(popup->isHidden());
    EXPECT_FALSE(popup->isEnabled());
    EXPECT_FALSE(label->isHidden());
    EXPECT_TRUE(wrapperOf("outputMethodLabel")->isEnabled());
    EXPECT_TRUE(pane->findView<platform::ui::PopUpButton>("stapling")->isEnabled()) << "a setting with choices";
}

TEST_F(OutputBinPane, TheDisclosureFoldsThePreviewAreaAndThePaneNeverGetsUnder173Points)
{
    openOutputBin();
    auto* box = pane->findView<platform::ui::View>("previewArea");
    EXPECT_EQ(pane->getPDEViewFrame().height, 360) << "the full pane with the preview area open";
    EXPECT_FALSE(box->isHidden());
    EXPECT_EQ(pane->getPDEViewController()->getPDEViewHeightInfo()->mCollapsePDEViewHeight, 173)
        << "360 less a 200-pt preview area would be 160";
    auto* disclosure = pane->findView<platform::ui::Button>("disclosure");
    // Taken after the pane is open, so that resizes made while opening it do not count. The two
    // clicks below then account for exactly two.
    const auto resizesBefore = system->callback().m_resizes;
    // The order matters: the pane opens with the preview area shown, so the first click writes 0
    // and folds it, and the second writes 1 and restores the full 360 points.
    const struct {
        std::int64_t open;
        double height;
    } steps[] = { { 0, 173 }, { 1, 360 } };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.open);
        disclosure->performClick();
        EXPECT_EQ(setting("IconPrev"), step.open);
        EXPECT_EQ(box->isHidden(), step.open == 0);
        EXPECT_EQ(pane->getPDEViewFrame().height, step.height);
        EXPECT_EQ(pane->frame().height, step.height);
    }
    EXPECT_EQ(system->callback().m_resizes - resizesBefore, 2) << "the dialog hears of each resize";
}

TEST_F(OutputBinPane, AskingForTheFrameMovesNothing)
{
    openOutputBin();
    set("IconPrev", 0);
    // Asked before the next check on purpose. The setting was written without a refresh, so
    // frame() already answers with the folded height, and the 360 read afterwards shows that the
    // question did not resize the pane.
    EXPECT_EQ(pane->frame().height, 173);
    EXPECT_EQ(pane->getPDEViewFrame().height, 360) << "only the preview area's refresh resizes the pane";
}

TEST_F(OutputBinPane, ThePrinterPictureStacksItsLayersInOrder)
{
    // Each layer covers a narrower band from the left, so each column shows the topmost layer there.
    const struct {
        const char* name;
        // What differs from 1, the value the loop first gives to each of the five codes.
        std::initializer_list<std::pair<const char*, std::int64_t>> settings;
        // With "OBFinPrv" at 0 the red layer is missing, so the column at 28 shows the grey
        // beneath it, while the narrower green still covers 20. With both positions at 0 the green
        // shows through at 4 and 12 as well.
        std::vector<std::string> columns; // at x = 4, 12, 20, 28, 36
    } cases[] = {
        { "all layers", {}, { "yellow", "blue", "green", "red", "grey" } },
        { "other feed and output positions", { { "OBFedPos", 2 }, { "OBOutPos", 2 } },
            { "olive", "navy", "green", "red", "grey" } },
        { "no second layer", { { "OBFinPrv", 0 } }, { "yellow", "blue", "green", "grey", "grey" } },
        { "no positions", { { "OBFedPos", 0 }, { "OBOutPos", 0 } }, { "green", "green", "green", "red", "grey" } },
        { "no printer, whatever the layers", { { "OBPrnPrv", 0 } }, { "none", "none", "none", "none", "none" } },
    };
    openOutputBin();
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The pane is opened once for all cases, so without this reset a case would inherit the
        // zeros and twos of the one before.
        for (const auto& code : { "OBPrnPrv", "OBFinPrv", "OBDecPrv", "OBFedPos", "OBOutPos" })
            set(code, 1);
        for (const auto& [code, value] : entry.settings)
            set(code, value);
        // Writing the settings does not redraw the picture by itself; this refresh composes it
        // from the values just set.
        ASSERT_EQ(pane->updateControlsData(1), 0);
        std::vector<std::string> columns;
        for (int x : { 4, 12, 20, 28, 36 })
            columns.push_back(colourAt("printerPicture", x));
        EXPECT_EQ(columns, entry.columns);
    }
}

TEST_F(OutputBinPane, ALayerNamedOutsideTheResourcesClearsThePicture)
{
    // The first three names contain a path: the parent folder, an absolute path and a subfolder.
    // The last is a plain name for which there is no file. All four must end the same way.
    for (const char* name : { "../OBFinisher.png", "/OBFinisher.png", "sub/OBFinisher.png", "Missing.png" }) {
        SCOPED_TRACE(name);
        auto data = classicModelData();
        // Changes the picture name that value 1 of "OBFinPrv" stands for, leaving the other layers
        // with their usual names.
        data.get("Captions").get("NVIJ_OBFinPrv").set("1", platform::Value::array({ name, "" }));
        openOutputBin(data);
        // A picture of that name beside the resources folder must never be read.
        std::filesystem::copy_file(std::filesystem::path(CALDERIN_UI_RESOURCES) / "OBFinisher.png",
            sandbox.host(sandbox.pdeFolder() + "/Calderin.plugin/Contents/Resources/OBFinisher.png"),
            std::filesystem::copy_options::overwrite_existing);
        platform::Ref<CDRXV2Control> printer;
        // 5 is the pane ID of the printer picture. Its wrapper is refreshed directly because the
        // test needs that control's own result.
        ASSERT_TRUE(pane->getPDEViewController()->getControlContainer()->findControl(5, printer));
        SNSUpdateControlInfo info { nullptr, 1, nullptr };
        // One bad layer fails the whole refresh with -50 and empties the picture, rather than
        // leaving the remaining layers on show.
        EXPECT_EQ(printer->updateControlData(info), -50);
        EXPECT_EQ(picture("printerPicture"), nullptr);
        EXPECT_EQ(colourAt("outputPicture", 30), "cyan") << "the rest of the pane is refreshed as usual";
    }
}

TEST_F(OutputBinPane, TheOutputPictureCarriesTheStaplePosition)
{
    openOutputBin();
    auto* stapling = pane->findView<platform::ui::PopUpButton>("stapling");
    EXPECT_EQ(colourAt("outputPicture", 10), "cyan");
    // No refresh is called after this choice: the click itself has to write "Stpl", carry it over
    // to "OBStpPos" and redraw the output picture.
    ASSERT_TRUE(stapling->chooseItem(1));
    EXPECT_EQ(setting("OBStpPos"), 1) << "through the driver's link";
    // Column 10 lies inside the staple mark and column 30 outside it, so only the first turns from
    // cyan to magenta.
    EXPECT_EQ(colourAt("outputPicture", 10), "magenta");
    EXPECT_EQ(colourAt("outputPicture", 30), "cyan");
    set("OBOutPrv", 0);
    ASSERT_EQ(pane->updateControlsData(1), 0);
    // At 0 there is no base picture, so the view is emptied although a staple position is still
    // set.
    EXPECT_EQ(picture("outputPicture"), nullptr);
}

TEST_F(OutputBinPane, TheSummaryListsTrayMethodAndStapling)
{
    openOutputBin();
    set("Stpl", 1);
    platform::Value summary;
    ASSERT_EQ(panel().getAutoSetupSummaryInfoDictionary(summary), 0);
    std::vector<std::string> order;
    // The entries of the display order are also the keys under which the summary holds each line's
    // text, as the lookups below show.
    for (const auto& line : summary.get("Summary Display Order").asArray())
        order.push_back(line.toString());
    EXPECT_EQ(order, (std::vector<std::string> { "Output Tray", "Output Method", "Stapling" }));
    EXPECT_EQ(summary.get("Output Tray").toString(), "Face Down Tray");
    // The text follows from the 1 written to "Stpl" above, so the summary reads the current
    // setting and not the model's default.
    EXPECT_EQ(summary.get("Stapling").toString(), "Top Left");

    auto data = classicModelData();
    // Leaves only "PSrc" and "OSOr" on offer, so tray, method and stapling all drop out of the
    // summary.
    data.get("Options").set("0", platform::Value::array({ "NVIJ_PSrc", "NVIJ_OSOr" }));
    openOutputBin(data);
    // Drops the lines of the first summary, so that what is checked next comes from this call
    // alone.
    summary = platform::Value::dictionary();
    EXPECT_EQ(panel().getAutoSetupSummaryInfoDictionary(summary), -50) << "none of its settings is offered";
    EXPECT_TRUE(summary.isNull());
}

} // namespace
