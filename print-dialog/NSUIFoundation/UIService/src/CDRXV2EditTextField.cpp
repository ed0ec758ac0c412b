#include <calderin/CDRXV2EditTextField.h>

#include <calderin/CDRXV2DataRange.h>
#include <calderin/CDRXV2IntegerFormatter.h>
#include <calderin/UDRXV2Formatter.h>
#include <calderin/UDRXV2Math.h>

#include <platform/ui/TextField.h>

// The field holds its delegate weakly; the wrapper owns this one, so the field never reaches a wrapper
// that has gone.
class CDRXV2EditTextField::Delegate : public platform::ui::TextFieldDelegate {
public:
    explicit Delegate(CDRXV2EditTextField* owner) : mOwner(owner) { }
    void controlTextDidChange(platform::ui::TextField& field) override { mOwner->controlTextDidChange(field); }
    void controlTextDidEndEditing(platform::ui::TextField& field, platform::ui::TextMovement movement) override
    {
        mOwner->controlTextDidEndEditing(field, movement);
    }

private:
    CDRXV2EditTextField* mOwner;
};

namespace {

platform::ui::TextField* textFieldOf(const CDRXV2Control& control)
{
    return dynamic_cast<platform::ui::TextField*>(control.getNibControl());
}

} // namespace

CDRXV2EditTextField::~CDRXV2EditTextField() = default;

OSStatus CDRXV2EditTextField::setTextColorConformControlEnableState(bool enabled)
{
    auto* field = textFieldOf(*this);
    if (field && field->drawsBackground())
        return kDRXNoErr;
    return CDRXV2TextField::setTextColorConformControlEnableState(enabled);
}

void CDRXV2EditTextField::controlTextDidChange(platform::ui::TextField&)
{
    // Written when editing ends: a number typed digit by digit passes through values it is not meant to
    // have.
}

void CDRXV2EditTextField::controlTextDidEndEditing(platform::ui::TextField& field, platform::ui::TextMovement movement)
{
    if (movement == platform::ui::TextMovement::Cancel) {
        if (auto* event = getControlEventInfo())
            setControlValue(event->getLastControlValue());
        return;
    }
    // The formatter has clamped the text into the range by now. Return also sends the field's action,
    // which then finds nothing changed.
    onClicked(&field);
    if (auto* event = getControlEventInfo(); event && getDataID() != 0)
        setControlValue(event->getLastControlValue());
}

OSStatus CDRXV2EditTextField::setupControlFormatter()
{
    return drxStatus([&] {
        // A view that is no text field has no text to format.
        if (auto* field = textFieldOf(*this))
            field->setFormatter(std::make_shared<CDRXV2IntegerFormatter>());
    });
}

OSStatus CDRXV2EditTextField::setupControlDelegate()
{
    return drxStatus([&] {
        if (auto* field = textFieldOf(*this)) {
            mDelegateP = std::make_shared<Delegate>(this);
            field->setDelegate(mDelegateP);
        }
    });
}

CDRXV2IntegerFormatter* CDRXV2EditTextField::getIntegerFormatter() const
{
    auto* field = textFieldOf(*this);
    return field ? dynamic_cast<CDRXV2IntegerFormatter*>(field->formatter().get()) : nullptr;
}

OSStatus CDRXV2EditTextField::updateControlData(SNSUpdateControlInfo& info)
{
    if (getDataID() == 0)
        return CDRXV2Control::updateControlData(info);
    return drxStatus([&] {
        if (auto* formatter = getIntegerFormatter()) {
            std::int64_t value = 0;
            platform::Ref<CDRXV2DataRange> range;
            DRX_CHECK(getControlDataIDInfo()->getDataByDataIDInfo(&value, &range));
            DRX_REQUIRE(range, kDRXMemFullErr);
            if (getControlValue() != value || textFieldOf(*this)->stringValue().empty())
                DRX_CHECK(setControlValue(value));
            else if (auto* event = getControlEventInfo())
                event->updateLastControlValue();
            if (formatter->getMinValue() != range->getMinValue())
                formatter->setMinValue(range->getMinValue());
            if (formatter->getMaxValue() != range->getMaxValue())
                formatter->setMaxValue(range->getMaxValue());
        }
        DRX_CHECK(updateControlStateByRange());
    });
}

std::int64_t CDRXV2EditTextField::getControlValue() const
{
    auto* field = textFieldOf(*this);
    if (!field)
        return kDRXInvalidDataValue;
    const auto text = field->stringValue();
    if (text.empty() || text == "-")
        return getNullStringAdjustedControlValue();
    return UDRXV2Formatter::integerValueWithString(text);
}

OSStatus CDRXV2EditTextField::setControlValue(std::int64_t value)
{
    return drxStatus([&] {
        auto* field = textFieldOf(*this);
        DRX_REQUIRE(field, kDRXParamErr);
        field->setStringValue(std::to_string(value));
        if (auto* event = getControlEventInfo())
            DRX_CHECK(event->updateLastControlValue());
    });
}

std::int64_t CDRXV2EditTextField::getNullStringAdjustedControlValue() const
{
    auto* info = getControlDataIDInfo();
    if (!info || info->getDataIDInfoDataID() == 0)
        return 0;
    platform::Ref<CDRXV2DataRange> range;
    if (info->getDataByDataIDInfo(nullptr, &range) != kDRXNoErr || !range)
        return kDRXInvalidDataValue;
    if (range->isCanSet(0))
        return 0;
    const auto min = range->getMinValue();
    const auto max = range->getMaxValue();
    return UDRXV2Math::compareAbsoluteValue(min, max) == 1 ? min : max;
}
