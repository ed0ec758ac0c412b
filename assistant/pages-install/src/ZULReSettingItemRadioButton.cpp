#include <pagesinstall/ZULReSettingItemRadioButton.h>

#include <platform/ui/ClassRegistry.h>

#include <mutex>

void ZULReSettingItemRadioButton::mouseDown(platform::ui::Point point)
{
    if (auto* row = superview())
        row->mouseDown({ point.x + frame().x, point.y + frame().y });
}

void ZULReSettingItemRadioButton::registerClass()
{
    static std::once_flag once;
    std::call_once(once, [] {
        platform::ui::ClassRegistry::shared()
            .add<ZULReSettingItemRadioButton>("ZULReSettingItemRadioButton", "ZULButton")
            .property("style", &ZULButton::setStyle);
    });
}
