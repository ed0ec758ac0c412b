/*
 * Reads and sets the title of a nib box and keeps its title colour in step with the enabled state.
 */
#include <calderin/CDRXV2Box.h>

#include <platform/ui/Box.h>

platform::ui::Box* CDRXV2Box::getBox() const
{
    return dynamic_cast<platform::ui::Box*>(getNibControl());
}

std::string CDRXV2Box::getControlTitle() const
{
    auto* box = getBox();
    return box ? box->title() : std::string();
}

OSStatus CDRXV2Box::setControlTitle(const std::string& title)
{
    auto* box = getBox();
    if (!box)
        return kDRXParamErr;
    box->setTitle(title);
    return kDRXNoErr;
}

// Succeeds even when the view is not a box; the colour is then ignored.
OSStatus CDRXV2Box::setBoxTitleTextColor(const platform::ui::Color& color)
{
    if (auto* box = getBox())
        box->setTitleColor(color);
    return kDRXNoErr;
}

OSStatus CDRXV2Box::setEnable(bool enable)
{
    return drxStatus([&] {
        // The status is held back until the title is recoloured, so a failure returned by the base
        // does not leave the old colour.
        const auto status = CDRXV2View::setEnable(enable);
        if (auto* box = getBox(); box && !box->titleDrawsBackground())
            box->setTitleColor(
                enable ? platform::ui::Color::controlText() : platform::ui::Color::disabledControlText());
        DRX_CHECK(status);
    });
}
