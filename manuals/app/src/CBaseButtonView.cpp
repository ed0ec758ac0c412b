// The manual buttons of the main window.
#include <booklampui/CBaseButtonView.h>

#include <booklamp/BLManualType.h>
#include <booklamp/CModelInfoManager.h>
#include <booklamp/UUtilityClass.h>

#include <platform/ui/Font.h>

namespace {

// Shows one entry of the manual list as a button, chosen by the order number given at
// construction. Images, caption and counter key are cached from that entry and read again only
// when a redraw notification carries the main window key; other redraw notifications just repaint.
// Hovering highlights the button, moves the shared focus to it and posts the entry for the
// description pane and the search field, while a click hands order and counter key to
// UUtilityClass.
platform::ui::ImageRef imageNamedBy(const platform::Value& info, std::string_view key)
{
    platform::Value name = info.get(key);
    return name.isString() ? platform::ui::Image::named(name.asString()) : nullptr;
}

} // namespace

CBaseButtonView::CBaseButtonView(std::int64_t order)
    : m_buttonOrder(order)
    , m_redrawObservation(BLLauncherNotifications::redrawButton, [this](const platform::Notification& n) { redrawRect(n); })
{
    initializeButtonImageAndString();
    m_appletCountKey = getInitialAppletCountKey();
    m_isHighlighted = false;
}

CBaseButtonView::~CBaseButtonView() = default;

// Looks the entry up afresh on each call, so it follows a change of model. An order outside the
// list gives a null value: with three manuals, orders 3 and 4 do. The sign is tested before the
// cast, which would turn -1 into a huge index.
platform::Value CBaseButtonView::entry() const
{
    platform::Value list = UUtilityClass::getManualButtonInfoArray();
    if (m_buttonOrder < 0 || static_cast<std::uint64_t>(m_buttonOrder) >= list.size())
        return {};
    return list.at(static_cast<std::size_t>(m_buttonOrder));
}

// A null entry clears images and caption, so a button does not keep the old model's look after a
// switch to a model with fewer manuals.
void CBaseButtonView::initializeButtonImageAndString()
{
    platform::Value info = entry();
    if (info.isNull()) {
        m_offImage = nullptr;
        m_onImage = nullptr;
        m_caption.reset();
        return;
    }
    m_offImage = imageNamedBy(info, "ManualButtonOffImage");
    m_onImage = imageNamedBy(info, "ManualButtonOnImage");
    platform::Value name = info.get("ManualName");
    m_caption = name.isString() ? std::optional<std::string>(name.asString()) : std::nullopt;
}

std::optional<std::string> CBaseButtonView::getInitialAppletCountKey() const
{
    const BLManualType* type = BLManualType::find(entry().get("ManualButtonType").toString());
    if (!type)
        return std::nullopt;
    return std::string(type->countKey);
}

void CBaseButtonView::redrawRect(const platform::Notification& notification)
{
    // Only the key's presence counts, not its value.
    if (notification.userInfo.contains(BLLauncherNotifications::redrawMainWindowKey)) {
        initializeButtonImageAndString();
        m_isHighlighted = false;
        m_appletCountKey = getInitialAppletCountKey();
        // Must follow the reload, since the cursor depends on the new caption.
        resetCursorRects();
    }
    setNeedsDisplay();
}

void CBaseButtonView::drawRect(platform::ui::Rect) { drawOperations(drawRect(), *this); }

BLDrawList CBaseButtonView::drawRect() const
{
    BLDrawList list;
    if (!m_offImage)
        return list;
    bool rtl = BLLauncherNotifications::isRightToLeftLanguage();
    double w = m_offImage->size().width;
    double h = m_offImage->size().height;
    platform::ui::Rect imageRect {0, 0, w, h};
    auto drawImage = [&](const platform::ui::ImageRef& image) {
        // A missing image draws nothing.
        if (!image)
            return;
        BLDrawOperation op;
        op.image = image;
        op.rect = imageRect;
        op.mirrored = rtl;
        list.push_back(op);
    };
    drawImage(m_isHighlighted ? m_onImage : m_offImage);
    // The focus is separate from the highlight: once the pointer has gone, a focused button draws
    // its off image and then the on image, giving three operations with the caption.
    if (CModelInfoManager::sharedManager()->manualButtonFocus() == m_buttonOrder)
        drawImage(m_onImage);

    std::string caption = m_caption.value_or("");
    double size = static_cast<float>(UUtilityClass::getBestFontSize(caption, 22, w - 45));
    BLDrawOperation text;
    text.kind = BLDrawOperation::Kind::Text;
    text.text = caption;
    text.font = platform::ui::Font::system(size);
    double textHeight = platform::ui::TextMeasure::size(caption, text.font).height;
    // The 45 points kept free of text are on the left, or on the right in a right-to-left
    // language. An image 56 high and a text 22 high give y = 2 - 17 = -15.
    text.rect = {rtl ? 0.0 : 45.0, 2 - (h - textHeight) / 2, w - 45, h};
    list.push_back(text);
    return list;
}

void CBaseButtonView::resetCursorRects()
{
    setCursor(m_caption ? platform::ui::Cursor::PointingHand : platform::ui::Cursor::Arrow);
}

void CBaseButtonView::viewDidMoveToWindow()
{
    setTracksMouse(true);
    resetCursorRects();
}

void CBaseButtonView::mouseEntered()
{
    platform::Value info = entry();
    if (info.isNull())
        return;
    m_isHighlighted = true;
    setNeedsDisplay();
    platform::Value userInfo = BLLauncherNotifications::descriptionUserInfo(info);
    auto& center = platform::NotificationCenter::defaultCenter();
    center.post(std::string(BLLauncherNotifications::drawManualDescription), {}, userInfo);
    center.post(std::string(BLLauncherNotifications::redrawButton));
    CModelInfoManager::sharedManager()->setManualButtonFocus(static_cast<std::int32_t>(m_buttonOrder));
    center.post(std::string(BLLauncherNotifications::displaySearchControll), {}, userInfo);
}

void CBaseButtonView::mouseExited()
{
    if (!entry().isNull())
        m_isHighlighted = false;
}

void CBaseButtonView::mouseDown(platform::ui::Point)
{
    UUtilityClass::OpenManual(m_buttonOrder, m_appletCountKey);
}

void CBaseButtonView::describe(platform::ui::ViewDescription& out) const
{
    View::describe(out);
    if (m_caption)
        out.addText("caption", *m_caption);
    if (m_isHighlighted)
        out.flag("highlighted");
    if (m_caption && CModelInfoManager::sharedManager()->manualButtonFocus() == m_buttonOrder)
        out.flag("focused");
}
