// The main window's background.
#include <booklampui/CBackgroundView.h>

#include <booklampui/BLLauncherNotifications.h>

// Picks the window's pictures once, at construction, and turns them into a draw list on each draw:
// the base picture at the origin, then, for a right-to-left interface language, a mirrored logo at
// y 488, both in their own size.
CBackgroundView::CBackgroundView()
    : m_backgroundImage(platform::ui::Image::named("bg.png"))
    , m_rtlLogoImage(BLLauncherNotifications::isRightToLeftLanguage() ? platform::ui::Image::named("rtl_bg.png") : nullptr)
{
}

void CBackgroundView::drawRect(platform::ui::Rect) { drawOperations(drawRect(), *this); }

BLDrawList CBackgroundView::drawRect() const
{
    BLDrawList list;
    if (m_backgroundImage) {
        BLDrawOperation background;
        background.image = m_backgroundImage;
        background.rect = {0, 0, m_backgroundImage->size().width, m_backgroundImage->size().height};
        list.push_back(background);
    }
    // Null for left-to-right languages, so the list then ends with the background.
    if (m_rtlLogoImage) {
        BLDrawOperation logo;
        logo.image = m_rtlLogoImage;
        logo.rect = {0, 488, m_rtlLogoImage->size().width, m_rtlLogoImage->size().height};
        logo.mirrored = true;
        list.push_back(logo);
    }
    return list;
}
