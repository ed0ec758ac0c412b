#include <calderin/CDRXV2EditingEditTextField.h>

#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2IntegerFormatter.h>
#include <calderin/UDRXV2Formatter.h>

#include <platform/ui/TextField.h>

#include <algorithm>

namespace {

// Set for the life of one text change, also when the handling fails.
class EditingScope {
public:
    explicit EditingScope(bool& flag) : mFlag(flag) { mFlag = true; }
    ~EditingScope() { mFlag = false; }
    EditingScope(const EditingScope&) = delete;
    EditingScope& operator=(const EditingScope&) = delete;

private:
    bool& mFlag;
};

} // namespace

void CDRXV2EditingEditTextField::controlTextDidChange(platform::ui::TextField& field)
{
    EditingScope editing(mIsEditing);
    CDRXV2EditTextField::controlTextDidChange(field);
}

void CDRXV2EditingEditTextField::controlTextDidEndEditing(platform::ui::TextField& field, platform::ui::TextMovement movement)
{
    if (movement == platform::ui::TextMovement::Cancel) {
        CDRXV2EditTextField::controlTextDidEndEditing(field, movement);
        return;
    }
    {
        // The clamped value is written once; the refresh it causes leaves the typed text alone.
        EditingScope editing(mIsEditing);
        onClicked(&field);
    }
    if (movement != platform::ui::TextMovement::Return)
        setControlValue(getControlValue());
}

OSStatus CDRXV2EditingEditTextField::updateControlData(SNSUpdateControlInfo& info)
{
    if (getDataID() == 0)
        return CDRXV2EditTextField::updateControlData(info);
    return drxStatus([&] {
        if (getIntegerFormatter()) {
            std::int64_t value = 0;
            DRX_CHECK(getControlDataIDInfo()->getDataByDataIDInfo(&value, nullptr));
            if (!mIsEditing)
                DRX_CHECK(setControlValue(value));
            if (auto* event = getControlEventInfo())
                event->setLastControlValue(value);
        }
        DRX_CHECK(updateControlEnabledState());
    });
}

std::int64_t CDRXV2EditingEditTextField::getControlValue() const
{
    const auto value = CDRXV2EditTextField::getControlValue();
    auto* info = getControlDataIDInfo();
    platform::Ref<CDRXV2DataRange> range;
    if (value == kDRXInvalidDataValue || !info || info->getDataByDataIDInfo(nullptr, &range) != kDRXNoErr || !range
        || range->isDisable())
        return kDRXInvalidDataValue;
    return std::clamp(value, range->getMinValue(), range->getMaxValue());
}

bool CDRXV2EditingEditTextField::isLimitOverInput() const
{
    auto* info = getControlDataIDInfo();
    auto* field = dynamic_cast<platform::ui::TextField*>(getNibControl());
    platform::Ref<CDRXV2DataRange> range;
    if (!info || !field || info->getDataByDataIDInfo(nullptr, &range) != kDRXNoErr || !range || range->isDisable())
        return false;
    const auto text = field->stringValue();
    if (text.empty() || text == "-")
        return true;
    const auto clamped = getControlValue();
    // Read with 64-bit saturation, as the field reads it, so that a long number is never wrapped into range.
    return clamped == kDRXInvalidDataValue || clamped != UDRXV2Formatter::integerValueWithString(text);
}
