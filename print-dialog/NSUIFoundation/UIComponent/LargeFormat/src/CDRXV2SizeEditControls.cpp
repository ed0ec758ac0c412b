/*
 * Lets the user set the enlargement size as a percentage, as a length in the user's unit, or with
 * a stepper. All of them edit one setting, kept as text in percent; a field shows that percentage
 * times its power and divides by it again before writing. The fields and the stepper write through
 * one helper, which stores the text and passes the changes to the event handler. That can refresh
 * the same controls while the write is still running, so a field marks itself as editing and
 * leaves its text alone meanwhile.
 */
#include <calderin/CDRXV2SizeEditControls.h>

#include <calderin/CDRXV2AppletDataManager.h>
#include <calderin/CDRXV2DataArray.h>
#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2EventHandler.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2NVIJDataManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2RealNumberFormatter.h>
#include <calderin/UDRXV2DataTranslation.h>
#include <calderin/UDRXV2Env.h>
#include <calderin/UDRXV2Formatter.h>

#include <platform/ui/Stepper.h>
#include <platform/ui/TextField.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

const DataID kSizePercentage = drxDataID("ESizePer");
// Compared with the size type a control belongs to; 2 goes with the percentage field, its unit
// caption and the stepper.
const DataID kSizeType = drxDataID("ESizeTyp");
const DataID kEnlargePurpose = drxDataID("ExpaPurp");
const DataID kEnlargePage = drxDataID("ExpaPage");

// Paper rectangles are measured in points, 72 to the inch.
constexpr double kPointsPerInch = 72.0;
constexpr double kCentimetresPerInch = 2.54;

// Set for the life of one write, also when the write fails.
class EditingScope {
public:
    explicit EditingScope(bool& flag) : mFlag(flag) { mFlag = true; }
    // Writes false, not the earlier value, so two scopes on one flag must not be nested.
    ~EditingScope() { mFlag = false; }
    EditingScope(const EditingScope&) = delete;
    EditingScope& operator=(const EditingScope&) = delete;

private:
    bool& mFlag;
};

// A setting read with the invalid value in place of a failure.
std::int64_t settingOr(CDRXV2PDEDataManager* data, DataID dataID)
{
    std::int64_t value = kDRXInvalidDataValue;
    if (!data || data->getDataByDataID(dataID, value) != kDRXNoErr)
        return kDRXInvalidDataValue;
    return value;
}

// The limits are in percent; a field that shows another unit scales them by its power.
OSStatus rangeOfPercentage(CDRXV2PDEDataManager* data, double& min, double& max)
{
    return drxStatus([&] {
        DRX_REQUIRE(data, kDRXMemFullErr);
        DRX_CHECK(data->getFloat64ValueRangeByDataID(kSizePercentage, min, max));
    });
}

// Fails only when the setting cannot be read. Text that is not a number counts as 0 percent.
OSStatus currentPercentage(CDRXV2PDEDataManager* data, double& outPercentage)
{
    return drxStatus([&] {
        DRX_REQUIRE(data, kDRXMemFullErr);
        std::string text;
        DRX_CHECK(data->getStringDataByDataID(kSizePercentage, text));
        outPercentage = CDRXV2SizePercentageEditTextField::percentageOfSettingText(text);
    });
}

// Writes the percentage as the setting's text and hands what it changed to the event handler: the
// shared write of the fields and the stepper.
OSStatus writePercentage(CDRXV2Control& control, double percentage)
{
    return drxStatus([&] {
        // Stops infinity and NaN before they can become setting text.
        DRX_REQUIRE(std::isfinite(percentage), kDRXParamErr);
        auto* data = control.getPDEDataManager();
        auto* handler = control.getEventHandler();
        DRX_REQUIRE(data && handler, kDRXMemFullErr);
        // The key comes from the control's own data ID, which is why the click handlers return
        // early when that ID is 0.
        const auto key = UDRXV2DataTranslation::getPPDOptionKeyFromDataID(control.getDataID());
        DRX_CHECK(data->setStringDataValueByPPDOption(
            key, CDRXV2SizePercentageEditTextField::settingTextOfPercentage(percentage)));
        // The changed data is fetched after the setting is stored, so that the handler receives
        // what this write altered.
        platform::Ref<CDRXV2DataArray> changed;
        DRX_CHECK(data->getChangedDataArray(changed));
        DRX_CHECK(handler->onControlClicked(&control, changed.get()));
        // Usage is noted only after the write and the handler have succeeded; a control without an
        // applet data manager simply skips it.
        if (auto* usage = control.getAppletDataManager())
            usage->addChangeSettingData(control.getDataID());
    });
}

// A caption: the text field's refresh (shown by the availability of "ESizeTyp"), then enabled while
// enlargement to a size of that type is on.
OSStatus updateSizeCaption(CDRXV2TextField& caption, SNSUpdateControlInfo& info, std::int64_t sizeType)
{
    return drxStatus([&] {
        // The qualified name bypasses virtual dispatch. The percentage unit caption's own
        // updateControlData calls this function, so a virtual call here would recurse without end.
        DRX_CHECK(caption.CDRXV2TextField::updateControlData(info));
        auto* data = caption.getPDEDataManager();
        // Captions also depend on "ExpaPage"; the fields and the stepper do not test it.
        const bool enable = settingOr(data, kEnlargePage) == 1 && settingOr(data, kEnlargePurpose) == 1
            && settingOr(data, kSizeType) == sizeType;
        DRX_CHECK(caption.setEnable(enable));
    });
}

} // namespace

// A power of 1 makes the field show the percentage itself. The length field replaces both the
// power and the digits at each refresh.
void CDRXV2SizePercentageEditTextField::initializeClass_CDRXSizePercentageEditTextField()
{
    mLastControlRealNumberValue = 0;
    mPower = 1.0;
    mIsEditing = false;
    mFractionalDigits = 2;
}

// Parses with a point as decimal separator whatever the locale. Blanks and a plus sign are skipped
// by hand because from_chars accepts neither. Parsing stops at the first character that does not
// fit, so " +150.5" gives 150.5, "150%" gives 150 and "abc" gives 0.
double CDRXV2SizePercentageEditTextField::percentageOfSettingText(const std::string& text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    if (begin < end && *begin == '+')
        ++begin;
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::fixed);
    return error == std::errc() && std::isfinite(value) ? value : 0;
}

std::string CDRXV2SizePercentageEditTextField::settingTextOfPercentage(double percentage)
{
    // The largest double needs 309 digits before the point, so with a sign, the point and six
    // decimals it still fits. 150.5 becomes "150.500000", with a point in every locale.
    char text[400];
    const auto [end, error] = std::to_chars(text, text + sizeof text, percentage, std::chars_format::fixed, 6);
    return error == std::errc() ? std::string(text, end) : std::string("0.000000");
}

CDRXV2RealNumberFormatter* CDRXV2SizePercentageEditTextField::getRealNumberFormatter() const
{
    auto* field = getTextField();
    return field ? dynamic_cast<CDRXV2RealNumberFormatter*>(field->formatter().get()) : nullptr;
}

OSStatus CDRXV2SizePercentageEditTextField::setupControlFormatter()
{
    return drxStatus([&] {
        auto* field = getTextField();
        // A formatter already on the field is kept, so calling this again changes nothing.
        if (!field || field->formatter())
            return;
        auto formatter = std::make_shared<CDRXV2RealNumberFormatter>();
        DRX_REQUIRE(formatter, kDRXMemFullErr);
        field->setFormatter(std::move(formatter));
    });
}

// In the field's displayed unit, like the text it is compared with; 0 when the range cannot be
// read.
double CDRXV2SizePercentageEditTextField::getMinFloat64Value() const
{
    double min = 0;
    double max = 0;
    return rangeOfPercentage(getPDEDataManager(), min, max) == kDRXNoErr ? min * mPower : 0.0;
}

double CDRXV2SizePercentageEditTextField::getMaxFloat64Value() const
{
    double min = 0;
    double max = 0;
    return rangeOfPercentage(getPDEDataManager(), min, max) == kDRXNoErr ? max * mPower : 0.0;
}

// Reads the text as a number held within the limits. An empty field counts as the minimum, and
// with a power of 0 both limits are 0, so the result is 0. Without a text field the lowest 64-bit
// integer is returned.
double CDRXV2SizePercentageEditTextField::getControlFloat64Value() const
{
    auto* field = getTextField();
    if (!field)
        return static_cast<double>(std::numeric_limits<std::int64_t>::min());
    const auto min = getMinFloat64Value();
    const auto max = getMaxFloat64Value();
    const auto text = field->stringValue();
    if (text.empty())
        return min;
    const auto value = UDRXV2Formatter::doubleValueWithFormattedString(text);
    if (value <= min)
        return min;
    if (value >= max)
        return max;
    return value;
}

OSStatus CDRXV2SizePercentageEditTextField::setControlFloat64Value(double value)
{
    return drxStatus([&] {
        auto* field = getTextField();
        DRX_REQUIRE(field, kDRXParamErr);
        if (auto* formatter = getRealNumberFormatter()) {
            formatter->setMaxValueOfFractionalDigits(mFractionalDigits);
            field->setStringValue(UDRXV2Formatter::formattedStringWithDoubleValue(value, mFractionalDigits));
        }
        // Read back from the field rather than copied from the argument, so it holds the value as
        // rounded and limited. 33.333 with two digits is remembered as 33.33.
        mLastControlRealNumberValue = getControlFloat64Value();
    });
}

// Compares texts rounded to the same number of digits, so digits beyond the displayed precision do
// not count as over the limit. With a maximum of 600, a typed 700 is compared with 600 and gives
// true. When nothing can be compared the answer is also true.
bool CDRXV2SizePercentageEditTextField::isLimitOverInput() const
{
    auto* field = getTextField();
    auto* formatter = getRealNumberFormatter();
    if (!field || !formatter)
        return true;
    const auto digits = formatter->getMaxValueOfFractionalDigits();
    const auto typed = UDRXV2Formatter::formattedStringWithDoubleStringValue(field->stringValue(), digits);
    const auto clamped = UDRXV2Formatter::formattedStringWithDoubleValue(getControlFloat64Value(), digits);
    return typed.empty() || clamped.empty() || typed != clamped;
}

OSStatus CDRXV2SizePercentageEditTextField::updateControlData(SNSUpdateControlInfo& info)
{
    if (getDataID() == 0)
        return CDRXV2EditTextField::updateControlData(info);
    return drxStatus([&] {
        double percentage = 0;
        DRX_CHECK(currentPercentage(getPDEDataManager(), percentage));
        // During the field's own write the text stays as the user typed it; only the remembered
        // value follows.
        if (!mIsEditing)
            DRX_CHECK(setControlFloat64Value(percentage * mPower));
        // Replaces the rounded value stored by the setter with the exact one, which a later cancel
        // puts back.
        mLastControlRealNumberValue = percentage * mPower;
        DRX_CHECK(updateControlEnabledState());
    });
}

OSStatus CDRXV2SizePercentageEditTextField::applyEnabledState(std::int64_t sizeType)
{
    auto* data = getPDEDataManager();
    return setEnable(settingOr(data, kEnlargePurpose) == 1 && settingOr(data, kSizeType) == sizeType);
}

OSStatus CDRXV2SizePercentageEditTextField::updateControlEnabledState()
{
    return applyEnabledState(2);
}

OSStatus CDRXV2SizePercentageEditTextField::onClicked(platform::ui::UIObject*)
{
    if (getDataID() == 0)
        return kDRXNoErr;
    return drxStatus([&] {
        // Keeps this control alive through the refresh its write causes.
        platform::Ref<CDRXV2Control> self(this, platform::retainRef);
        EditingScope editing(mIsEditing);
        // A paper side of 0 gives no length to convert back: nothing sensible can be written.
        if (mPower == 0 || !std::isfinite(mPower))
            return;
        // Turns the shown number back into percent. On paper 8.5 inches long the power is 0.085,
        // so a typed 17 is written as 200 percent.
        const auto percentage = getControlFloat64Value() / mPower;
        if (!std::isfinite(percentage))
            return;
        DRX_CHECK(writePercentage(*this, percentage));
    });
}

void CDRXV2SizePercentageEditTextField::controlTextDidChange(platform::ui::TextField&)
{
}

void CDRXV2SizePercentageEditTextField::controlTextDidEndEditing(
    platform::ui::TextField& field, platform::ui::TextMovement movement)
{
    using platform::ui::TextMovement;
    if (movement == TextMovement::Cancel) {
        // Discards the typed text and shows the value of the last refresh or set.
        setControlFloat64Value(mLastControlRealNumberValue);
        return;
    }
    // Return sends the field's action right after this, which writes.
    if (movement == TextMovement::Return)
        return;
    // Leaving the field in another way, such as with Tab, sends no action here that would write,
    // so the write is made directly.
    onClicked(&field);
    // The refresh caused by the write left the text alone, so the field is reformatted now; an
    // entry beyond the limits is replaced by the limit itself.
    setControlFloat64Value(getControlFloat64Value());
}

OSStatus CDRXV2SizeLengthEditTextField::onCreateFinish(const SNSControlCreationData& record)
{
    // Read once at creation; updateControlData chooses the scale and the number of digits from
    // this flag.
    mIsCentimetersMesurementUnit = UDRXV2Env::isCentimetersAppleMeasurementUnits();
    return CDRXV2SizePercentageEditTextField::onCreateFinish(record);
}

OSStatus CDRXV2SizeLengthEditTextField::updateControlData(SNSUpdateControlInfo& info)
{
    if (getDataID() == 0)
        return CDRXV2SizePercentageEditTextField::updateControlData(info);
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        PMRect paper;
        PMRect page;
        // Either the chosen paper's unadjusted rectangle or the output paper's rectangle supplies
        // the side that counts as 100 percent.
        if (data->isSupportPaperSize()) {
            DRX_CHECK(data->getUnadjustedPaperRect(paper, page));
        } else {
            bool flag = false;
            double zoom = 100.0;
            std::string name;
            DRX_CHECK(data->getOutputPaperSizeInfo(flag, zoom, paper, page, name));
        }
        const auto inches = lengthOfPaper(paper.top, paper.left, paper.bottom, paper.right) / kPointsPerInch;
        const auto centimetres = inches * kCentimetresPerInch;
        if (!mIsCentimetersMesurementUnit) {
            setFractionalDigits(2);
            // The power is the length of one percent. A side of 612 points is 8.5 inches, giving
            // 0.085, so 150 percent shows as 12.75.
            setPower(inches / 100);
        } else if (data->isUIType("FY17LFPUI")) {
            setFractionalDigits(1);
            // Millimetres: ten per centimetre, divided by 100 percent, leaves a tenth. 21.59 cm
            // gives 2.159, so 100 percent shows as 215.9.
            setPower(centimetres / 10);
        } else {
            setFractionalDigits(2);
            setPower(centimetres / 100);
        }
        // A power of 0 makes onClicked write nothing.
        if (!std::isfinite(getPower()))
            setPower(0);
        // Power and digits must be set before this call, since the base shows the percentage
        // multiplied by the power.
        DRX_CHECK(CDRXV2SizePercentageEditTextField::updateControlData(info));
    });
}

double CDRXV2SizePercentageStepper::getControlFloat64Value() const
{
    auto* stepper = getStepper();
    return stepper ? stepper->objectValue().toReal(0) : 0.0;
}

OSStatus CDRXV2SizePercentageStepper::setControlFloat64Value(double value)
{
    return drxStatus([&] {
        auto* stepper = getStepper();
        DRX_REQUIRE(stepper, kDRXMemFullErr);
        stepper->setObjectValue(platform::Value::real(value));
    });
}

// Unlike the fields, the stepper works in plain percent, so its limits are not scaled.
double CDRXV2SizePercentageStepper::getMinFloat64Value() const
{
    double min = 0;
    double max = 0;
    return rangeOfPercentage(getPDEDataManager(), min, max) == kDRXNoErr ? min : 0.0;
}

double CDRXV2SizePercentageStepper::getMaxFloat64Value() const
{
    double min = 0;
    double max = 0;
    return rangeOfPercentage(getPDEDataManager(), min, max) == kDRXNoErr ? max : 0.0;
}

OSStatus CDRXV2SizePercentageStepper::updateControlData(SNSUpdateControlInfo& info)
{
    if (getDataID() == 0)
        return CDRXV2Stepper::updateControlData(info);
    return drxStatus([&] {
        auto* stepper = getStepper();
        DRX_REQUIRE(stepper, kDRXMemFullErr);
        double min = 0;
        double max = 0;
        double percentage = 0;
        // Range and percentage are both read before the stepper is touched, so a failed read
        // leaves it as it was. The limits are then set ahead of the value, which is thus never set
        // against an outdated range.
        DRX_CHECK(rangeOfPercentage(getPDEDataManager(), min, max));
        DRX_CHECK(currentPercentage(getPDEDataManager(), percentage));
        stepper->setMinValue(min);
        stepper->setMaxValue(max);
        DRX_CHECK(setControlFloat64Value(percentage));
        DRX_CHECK(updateControlEnabledState());
    });
}

OSStatus CDRXV2SizePercentageStepper::updateControlEnabledState()
{
    auto* data = getPDEDataManager();
    return setEnable(settingOr(data, kEnlargePurpose) == 1 && settingOr(data, kSizeType) == 2);
}

OSStatus CDRXV2SizePercentageStepper::onClicked(platform::ui::UIObject*)
{
    if (getDataID() == 0)
        return kDRXNoErr;
    return drxStatus([&] {
        // Holds a reference because the write may refresh the dialog while this method is still
        // running.
        platform::Ref<CDRXV2Control> self(this, platform::retainRef);
        auto value = getControlFloat64Value();
        double percentage = 0;
        DRX_CHECK(currentPercentage(getPDEDataManager(), percentage));
        const auto min = getMinFloat64Value();
        const auto max = getMaxFloat64Value();
        // The stepper has already moved, while the setting still holds the old percentage. From a
        // fractional percentage the step ends on a whole one: from 150.5, a step of 1 up gives
        // 151.5 and is written as 151, a step down gives 149.5 and is written as 150. The range
        // test keeps the rounded number within the limits; a value of 600.5 at a maximum of 600.5
        // is written unrounded.
        if (std::floor(percentage) != percentage && std::ceil(min) <= value && value <= std::floor(max))
            value = value > percentage ? std::floor(value) : std::ceil(value);
        DRX_CHECK(writePercentage(*this, value));
        focusLinkTextField();
    });
}

OSStatus CDRXV2SizeLengthUnitTextField::setupLocalizeControl()
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        auto* localize = data ? data->getLocalizeManager() : nullptr;
        DRX_REQUIRE(localize, kDRXMemFullErr);
        const bool centimetres = UDRXV2Env::isCentimetersAppleMeasurementUnits();
        // Must choose the unit by the same two tests as the length field's scale, or the caption
        // would name a unit other than the one the number is in.
        const std::string unit = centimetres && data->isUIType("FY17LFPUI") ? "Millimeters"
            : centimetres                                                  ? "Centimeters"
                                                                           : "Inches";
        // A unit without a caption shows its name: the control never fails for want of a caption.
        std::string caption;
        if (localize->getLocalizeTitleStringByPPDOption(unit, &caption, nullptr) != kDRXNoErr || caption.empty())
            caption = unit;
        DRX_CHECK(setControlTitle(caption));
    });
}

OSStatus CDRXV2SizeLengthUnitTextField::updateCaption(SNSUpdateControlInfo& info, std::int64_t sizeType)
{
    return updateSizeCaption(*this, info, sizeType);
}

OSStatus CDRXV2SizePercentageUnitTextField::updateControlData(SNSUpdateControlInfo& info)
{
    return updateSizeCaption(*this, info, 2);
}
