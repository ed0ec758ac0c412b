// The description pane of the main window.
#include <booklampui/CManualDescriptionView.h>

#include <booklamp/UUtilityClass.h>

namespace {

// Draws a manual's description, a picture with text on it, taken first from the head of the manual
// list and then from each description notification. Both sources go through take(), which replaces
// picture, text and type together, so nothing of the previous manual is left.
std::optional<std::string> stringOf(const platform::Value& value)
{
    return value.isString() ? std::optional<std::string>(value.asString()) : std::nullopt;
}

} // namespace

CManualDescriptionView::CManualDescriptionView()
    : m_observation(BLLauncherNotifications::drawManualDescription,
          [this](const platform::Notification& n) { changeManualDescription(n); })
{
    initializeManualDescriptionImageAndString();
}

// A field that is missing or no string becomes empty rather than keeping its old value.
void CManualDescriptionView::take(const platform::Value& info)
{
    auto imageName = stringOf(info.get("ManualDescriptionImage"));
    m_image = imageName ? platform::ui::Image::named(*imageName) : nullptr;
    m_string = stringOf(info.get("ManualDescriptionString"));
    m_type = stringOf(info.get("ManualButtonType"));
}

void CManualDescriptionView::initializeManualDescriptionImageAndString()
{
    platform::Value list = UUtilityClass::getManualButtonInfoArray();
    if (!list.empty())
        take(list.at(0));
}

void CManualDescriptionView::changeManualDescription(const platform::Notification& notification)
{
    take(notification.userInfo);
    setNeedsDisplay();
}

void CManualDescriptionView::drawRect(platform::ui::Rect) { drawOperations(drawRect(), *this); }

BLDrawList CManualDescriptionView::drawRect() const
{
    BLDrawList list;
    // Without a picture the text is not drawn either, since its box is measured from the picture.
    if (!m_image)
        return list;
    double w = m_image->size().width;
    double h = m_image->size().height;
    BLDrawOperation picture;
    picture.image = m_image;
    picture.rect = {0, 0, w, h};
    list.push_back(picture);

    // The HTML manual's text starts lower, below the search field.
    double d = !m_type || *m_type == "useghtml" ? 58 : 10;
    BLDrawOperation text;
    text.kind = BLDrawOperation::Kind::Text;
    text.text = m_string.value_or("");
    text.font = platform::ui::Font::system(19);
    // The width leaves 10 points free on both sides: a picture 300 wide gives a text 280 wide from
    // x 10. y is -58 or -10.
    text.rect = {10, -d, w - 20, h};
    list.push_back(text);
    return list;
}

void CManualDescriptionView::describe(platform::ui::ViewDescription& out) const
{
    View::describe(out);
    if (m_type)
        out.add("type", *m_type);
    if (m_string)
        out.addText("text", *m_string);
}
