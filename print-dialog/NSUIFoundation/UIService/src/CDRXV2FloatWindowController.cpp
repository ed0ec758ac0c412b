#include <calderin/CDRXV2FloatWindowController.h>

#include <platform/ui/Font.h>
#include <platform/ui/TextField.h>
#include <platform/ui/Window.h>

namespace {

platform::ui::TextField* textFieldOf(const platform::ui::Window* window)
{
    auto* content = window ? window->contentView().get() : nullptr;
    if (!content || content->subviews().empty())
        return nullptr;
    return dynamic_cast<platform::ui::TextField*>(content->subviews().front().get());
}

} // namespace

CDRXV2FloatWindowController::CDRXV2FloatWindowController(std::shared_ptr<platform::ui::Window> window)
    : mWindowP(std::move(window))
{
}

CDRXV2FloatWindowController::~CDRXV2FloatWindowController()
{
    closeWindow();
}

platform::ui::Size CDRXV2FloatWindowController::getTextFieldSize(const std::string& text) const
{
    auto* field = textFieldOf(mWindowP.get());
    if (!field)
        return {};
    auto size = platform::ui::TextMeasure::size(text, field->font());
    return { size.width + 10, size.height };
}

OSStatus CDRXV2FloatWindowController::setText(const std::string& text, platform::ui::Size textFieldSize)
{
    auto* field = textFieldOf(mWindowP.get());
    if (!field)
        return kDRXNoErr;
    field->setFrame({ 20, 20, textFieldSize.width, textFieldSize.height });
    field->setStringValue(text);
    return kDRXNoErr;
}

OSStatus CDRXV2FloatWindowController::showWindow()
{
    if (!mFloatMessageP)
        return kDRXNoErr;
    return drxStatus([&] {
        DRX_REQUIRE(mWindowP && textFieldOf(mWindowP.get()), kDRXParamErr);
        const auto textSize = getTextFieldSize(*mFloatMessageP);
        const auto windowSize = getWindowSizeForTextFieldSize(textSize);
        auto frame = mWindowP->frame();
        mWindowP->setFrame({ frame.x, frame.y, windowSize.width, windowSize.height });
        DRX_CHECK(setText(*mFloatMessageP, textSize));
        mWindowP->setLevel(platform::ui::WindowLevel::AbovePopUpMenu);
        const auto mouse = platform::ui::View::mouseLocation();
        mWindowP->setFrameTopLeftPoint({ mouse.x, mouse.y - 20 });
        mWindowP->setAlphaValue(0);
        mWindowP->setIgnoresMouseEvents(true);
        mWindowP->orderFront();
        mWindowP->setAlphaValue(0.8);
    });
}

OSStatus CDRXV2FloatWindowController::closeWindow()
{
    if (!mWindowP)
        return kDRXNoErr;
    mWindowP->setAlphaValue(0);
    mWindowP->orderOut();
    return kDRXNoErr;
}
