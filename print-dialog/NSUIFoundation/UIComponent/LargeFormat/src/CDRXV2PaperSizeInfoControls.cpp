/*
 * Shows the input paper, the output paper, the zoom and an arrow between them in the large-format
 * pane. On each update the controls read the current settings and the output paper from the data
 * manager, then set their text and visibility from them. The UI type decides whether names or
 * measured sizes appear, and whether a control hides while enlargement is off. The shared helpers
 * at the top turn a missing data manager or text view into an error status.
 */
#include <calderin/CDRXV2PaperSizeInfoControls.h>

#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/PMRect.h>
#include <calderin/UDRXV2DataTranslation.h>
#include <calderin/UDRXV2Formatter.h>

#include <platform/ui/TextField.h>

namespace {

constexpr std::string_view kNewUI = "FY12LFPNewUI";
constexpr std::string_view kFY17UI = "FY17LFPUI";

OSStatus readSetting(CDRXV2Control& control, const char* code, std::int64_t& outValue)
{
    return drxStatus([&] {
        auto* data = control.getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        DRX_CHECK(data->getDataByDataID(UDRXV2DataTranslation::getDataIDFromString(code), outValue));
    });
}

OSStatus setText(CDRXV2TextField& field, const std::string& text)
{
    return drxStatus([&] {
        auto* view = field.getTextField();
        DRX_REQUIRE(view, kDRXMemFullErr);
        view->setStringValue(text);
    });
}

// Hidden exactly when enlargement is off.
OSStatus hideWithoutEnlargement(CDRXV2Control& control)
{
    return drxStatus([&] {
        std::int64_t page = 0;
        DRX_CHECK(readSetting(control, "ExpaPage", page));
        DRX_CHECK(control.setHidden(page == 0));
    });
}

// Receives the five results of getOutputPaperSizeInfo in one object. The name may come back empty,
// and the text fields then fall back to the size of paperRect.
struct OutputPaper {
    bool flag = false;
    double zoom = 100.0;
    PMRect paperRect;
    PMRect pageRect;
    std::string name;
};

OSStatus outputPaperOf(CDRXV2Control& control, OutputPaper& out)
{
    return drxStatus([&] {
        auto* data = control.getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        DRX_CHECK(data->getOutputPaperSizeInfo(out.flag, out.zoom, out.paperRect, out.pageRect, out.name));
    });
}

// A missing data manager counts as no match, so callers take their other branch instead of failing
// here.
bool isUIType(CDRXV2Control& control, std::string_view type)
{
    auto* data = control.getPDEDataManager();
    return data && data->isUIType(type);
}

} // namespace

OSStatus CDRXV2InputPaperSizeTextField::showInputPaperName()
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        std::string name;
        DRX_CHECK(data->getLocalizedPaperSizeName(&name));
        DRX_CHECK(setText(*this, name));
    });
}

// Takes width and height as differences of the edges, so a rectangle need not start at zero: left
// 10 and right 605 give a width of 595.
OSStatus CDRXV2InputPaperSizeTextField::showPaperSize(const PMRect& paperRect)
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        std::string text;
        DRX_CHECK(data->getCustomPaperSizeFormattedStringWithWidth(
            paperRect.right - paperRect.left, paperRect.bottom - paperRect.top, text));
        DRX_CHECK(setText(*this, text));
    });
}

OSStatus CDRXV2InputPaperSizeTextField::hideWithoutEnlargement()
{
    // The leading :: selects the helper above. Without it the name would resolve to this member,
    // which takes no argument.
    return ::hideWithoutEnlargement(*this);
}

OSStatus CDRXV2InputPaperSizeTextField::updateControlData(SNSUpdateControlInfo&)
{
    return showInputPaperName();
}

OSStatus CDRXV2OutputPaperSizeTextField::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        const bool newUI = isUIType(*this, kNewUI);
        OutputPaper output;
        DRX_CHECK(outputPaperOf(*this, output));
        // Names appear only in the kNewUI type: the input paper's name if the flag is set,
        // otherwise the output paper's own name if there is one. All other cases show the measured
        // size, even when a name is present.
        if (output.flag && newUI)
            DRX_CHECK(showInputPaperName());
        else if (!output.name.empty() && newUI)
            DRX_CHECK(setText(*this, output.name));
        else
            DRX_CHECK(showPaperSize(output.paperRect));
        // In the kFY17UI type the field stays visible without enlargement; in other types it
        // follows the ExpaPage setting.
        if (isUIType(*this, kFY17UI))
            DRX_CHECK(setHidden(false));
        else
            DRX_CHECK(hideWithoutEnlargement());
    });
}

OSStatus CDRXV2OutputPaperSizeFY17UITextField::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        std::int64_t outputSize = 0;
        DRX_CHECK(readSetting(*this, "OutSizSt", outputSize));
        // For these two values the field repeats the input paper's name, and the output paper is
        // not queried at all.
        if (outputSize == 0 || outputSize == 5) {
            DRX_CHECK(showInputPaperName());
            return;
        }
        // Fit to output size: the switch tab shows the output-paper popup in this place.
        if (outputSize == 2)
            return;
        // The remaining values, such as 1 or 12, show the output paper by name or, failing that,
        // by size. Unlike CDRXV2OutputPaperSizeTextField, this update leaves the field's
        // visibility alone.
        OutputPaper output;
        DRX_CHECK(outputPaperOf(*this, output));
        if (!output.name.empty())
            DRX_CHECK(setText(*this, output.name));
        else
            DRX_CHECK(showPaperSize(output.paperRect));
    });
}

OSStatus CDRXV2OutputPaperSizeTitleTextField::updateControlData(SNSUpdateControlInfo&)
{
    if (isUIType(*this, kNewUI))
        return hideWithoutEnlargement();
    return setHidden(false);
}

OSStatus CDRXV2ZoomPaperSizeTextField::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        OutputPaper output;
        DRX_CHECK(outputPaperOf(*this, output));
        double factor = 1.0;
        DRX_CHECK(data->getCurrentScalingFactor(factor));
        // The displayed zoom combines two scales: an output zoom of 100 with a scaling factor of
        // 0.5 shows 50. The text is set before the visibility, so a hidden field is up to date
        // too.
        DRX_CHECK(setText(*this, UDRXV2Formatter::formattedStringWithDoubleValue(output.zoom * factor, 2)));
        DRX_CHECK(::hideWithoutEnlargement(*this));
    });
}

OSStatus CDRXV2ZoomPaperSizeUnitTextField::updateControlData(SNSUpdateControlInfo&)
{
    return ::hideWithoutEnlargement(*this);
}

OSStatus CDRXV2PaperSizeInfoArrowImageView::onCreateFinish(const SNSControlCreationData& record)
{
    return drxStatus([&] {
        DRX_CHECK(CDRXV2ImageView::onCreateFinish(record));
        // Without the picture the arrow stays empty; the fields beside it still work.
        (void)setImageByFileNameWithSystemBundle(kArrowImageFileName);
    });
}

OSStatus CDRXV2PaperSizeInfoArrowImageView::updateControlData(SNSUpdateControlInfo&)
{
    const auto status = drxStatus([&] {
        if (isUIType(*this, kNewUI))
            DRX_CHECK(::hideWithoutEnlargement(*this));
        else
            DRX_CHECK(setHidden(false));
    });
    // If the visibility could not be settled, the picture is removed so that no misleading arrow
    // remains. The result of the removal is ignored, and the first error is the one returned.
    if (status != kDRXNoErr)
        (void)setImage(nullptr);
    return status;
}
