/*
 * Lets the user pick a pair of values, CirX and CirY, as a point inside a circle, or type and step
 * them in separate controls. The nib view passes drawing and mouse events to its cell, which
 * forwards them to the wrapper through a weak reference. The wrapper holds the current point in
 * circle units, with the centre at 0, 0, and converts to and from view coordinates. Each mouse
 * step moves the point and sends the view's action, while onClicked writes both values to the
 * settings together. The fields and steppers correct their own value against the other stored
 * coordinate before their base class handles the click.
 */
#include <calderin/CDRXV2ZELOColorCircle.h>

#include <calderin/CDRXV2ControlEventInfo.h>
#include <calderin/CDRXV2DataArray.h>
#include <calderin/CDRXV2IllustrationPictures.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/UDRXV2DataTranslation.h>

#include <platform/ui/Window.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr DataID kCirX = drxDataID("CirX");
constexpr DataID kCirY = drxDataID("CirY");
// The circle the coordinate fields keep to, whatever the wrapper's radius: 75 squared.
constexpr std::int64_t kCoordinateRadius = 75;

} // namespace

// Cell

CDRXV2ZELOColorCircle* CDRXV2ZELOColorCircleCell::getColorCircleDataSource() const
{
    // The weak reference holds a pointer to the control, hence the extra dereference. The result
    // is null once the wrapper is gone or if the source is another kind of control, and the cell
    // then draws and tracks nothing.
    auto source = mZELOColorCircleP.lock();
    return source ? dynamic_cast<CDRXV2ZELOColorCircle*>(*source) : nullptr;
}

void CDRXV2ZELOColorCircleCell::drawWithFrame(platform::ui::Rect frame, platform::ui::View* view)
{
    if (auto* source = getColorCircleDataSource())
        (void)source->nibZELOColorCircleCell(this, frame, view);
}

bool CDRXV2ZELOColorCircleCell::trackMouse(
    const platform::ui::MouseEvent& event, platform::ui::Rect frame, platform::ui::View* view, bool untilMouseUp)
{
    auto* source = getColorCircleDataSource();
    // True only when a source exists and its tracking ended without an error.
    return source && source->nibZELOColorCircleCellTrackMouse(this, event, frame, view, untilMouseUp) == kDRXNoErr;
}

// Nib view

OSStatus CDRXV2NibZELOColorCircle::setColorCircleDataSource(std::weak_ptr<CDRXV2Control*> dataSource)
{
    mCell.setColorCircleDataSource(std::move(dataSource));
    return kDRXNoErr;
}

// Draws from the full bounds and ignores the dirty rectangle, because the scale of the circle is
// worked out from the size of the whole view.
void CDRXV2NibZELOColorCircle::drawRect(platform::ui::Rect) { mCell.drawWithFrame(bounds(), this); }

void CDRXV2NibZELOColorCircle::mouseDownWithEvent(const platform::ui::MouseEvent& event)
{
    if (!isEnabled() || isHiddenOrHasHiddenAncestor())
        return;
    mCell.trackMouse(event, bounds(), this, true);
}

// Wrapper

platform::ui::Point CDRXV2ZELOColorCircle::convertPoint(platform::ui::Point point, double radius)
{
    // Halves away from zero, as the system rounds.
    const double rx = std::round(point.x);
    const double ry = std::round(point.y);
    const double distance = std::sqrt(rx * rx + ry * ry);
    double x = point.x;
    double y = point.y;
    // A point outside is pulled back along its line to the centre. With radius 75, the point 60,
    // 80 lies at distance 100 and becomes 45, 60.
    if (distance > radius) {
        x = rx * radius / distance;
        y = ry * radius / distance;
    }
    // Cutting towards zero can only move a point closer to the centre, so the whole numbers stay
    // within the radius. A point of 40.6, -10.2 becomes 40, -10.
    return { std::trunc(x), std::trunc(y) };
}

platform::ui::AffineTransform CDRXV2ZELOColorCircle::scalingAffineTransformInView(
    const platform::ui::View& view, double radius)
{
    const auto bounds = view.bounds();
    // For a view 300 wide and radius 75 the scale is 2 and the offset 150, so -75 lands on 0, 0 on
    // 150 and 75 on 300. A radius of 0 gives an all-zero transform instead of a division by zero.
    const double sx = radius > 0 ? bounds.width / (2 * radius) : 0;
    const double sy = radius > 0 ? bounds.height / (2 * radius) : 0;
    // Translate by (r, r), then scale.
    return { float(sx), 0, 0, float(sy), float(radius * sx), float(radius * sy) };
}

// The inverse of the transform above. In a view 300 wide with radius 75, a click at 225 gives
// 37.5, which setCurrentPoint then cuts to 37. A view without area gives the centre, which avoids
// dividing by zero.
platform::ui::Point CDRXV2ZELOColorCircle::circlePointInView(
    const platform::ui::View& view, double radius, platform::ui::Point point)
{
    const auto bounds = view.bounds();
    if (bounds.width <= 0 || bounds.height <= 0)
        return { 0, 0 };
    return { point.x * 2 * radius / bounds.width - radius, point.y * 2 * radius / bounds.height - radius };
}

CDRXV2NibZELOColorCircle* CDRXV2ZELOColorCircle::getNibZELOColorCircle() const
{
    return dynamic_cast<CDRXV2NibZELOColorCircle*>(getNibControl());
}

CDRXV2ZELOColorCircleCell* CDRXV2ZELOColorCircle::getCell() const
{
    auto* view = getNibZELOColorCircle();
    return view ? view->cell() : nullptr;
}

OSStatus CDRXV2ZELOColorCircle::setupDataSource()
{
    auto* view = getNibZELOColorCircle();
    if (!view)
        return kDRXMemFullErr;
    // A weak reference is passed, so the view does not keep the wrapper alive.
    return view->setColorCircleDataSource(weakSelf());
}

OSStatus CDRXV2ZELOColorCircle::updateControlData(SNSUpdateControlInfo&)
{
    return drxStatus([&] {
        auto* data = getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        std::int64_t x = 0;
        std::int64_t y = 0;
        DRX_CHECK(data->getDataByDataID(kCirX, x));
        DRX_CHECK(data->getDataByDataID(kCirY, y));
        // Both coordinates are read before the point is set, so a failed read does not leave a mix
        // of old and new values.
        DRX_CHECK(setCurrentPoint({ double(x), double(y) }));
    });
}

OSStatus CDRXV2ZELOColorCircle::setCurrentPoint(platform::ui::Point point)
{
    // The drag, the refresh and a new radius pass through here, so what they store is a
    // whole-number point inside the circle. This only changes what is shown; the settings are
    // written in onClicked.
    mCurrentPoint = convertPoint(point, mRadius);
    if (auto* view = getNibZELOColorCircle())
        view->setNeedsDisplay();
    return kDRXNoErr;
}

OSStatus CDRXV2ZELOColorCircle::setRadius(double radius)
{
    mRadius = radius;
    // Fits the present point to the new radius: 60, 0 becomes 50, 0 when the radius drops to 50. A
    // later, larger radius does not bring the old point back.
    return setCurrentPoint(mCurrentPoint);
}

OSStatus CDRXV2ZELOColorCircle::setColorCircleImage(platform::ui::ImageRef image)
{
    mBackgroundImageP = std::move(image);
    return kDRXNoErr;
}

// Loads the background picture from the plug-in's files. It is replaced only after loading
// succeeds, so a failure leaves the former one, or the plain outline, in use.
OSStatus CDRXV2ZELOColorCircle::setImageByFileNameWithSystemBundle(const std::string& fileName)
{
    return drxStatus([&] {
        std::string path;
        DRX_REQUIRE(getUIPluginFile(fileName, path) == kDRXNoErr, kDRXMemFullErr);
        auto image = CDRXV2IllustrationPictures::pictureAtPath(path);
        DRX_REQUIRE(image, kDRXMemFullErr);
        DRX_CHECK(setColorCircleImage(std::move(image)));
    });
}

OSStatus CDRXV2ZELOColorCircle::onClicked(platform::ui::UIObject*)
{
    return drxStatus([&] {
        // Keeps this wrapper alive through the refresh its writes cause.
        platform::Ref<CDRXV2Control> self(this, platform::retainRef);
        auto values = platform::makeRef<CDRXV2DataArray>();
        DRX_REQUIRE(values && values->isValid(), kDRXMemFullErr);
        // The point already holds whole numbers, so the casts lose nothing. Both coordinates
        // travel in one array so that they are changed by a single call.
        DRX_CHECK(values->addData(kCirX, static_cast<std::int64_t>(mCurrentPoint.x)));
        DRX_CHECK(values->addData(kCirY, static_cast<std::int64_t>(mCurrentPoint.y)));
        DRX_CHECK(onCallChangeData(*values));
    });
}

OSStatus CDRXV2ZELOColorCircle::postUpdateValue()
{
    auto* view = getNibZELOColorCircle();
    // Without an action nothing is sent and the result is still success, so the point moves on
    // screen only.
    if (view && view->hasAction())
        view->sendAction();
    return kDRXNoErr;
}

OSStatus CDRXV2ZELOColorCircle::drawColorCircleBackground(platform::ui::Rect rect, platform::ui::View*)
{
    return drxStatus([&] {
        // A picture that fails to draw is an error; the outline is used only when no picture has
        // been set.
        if (mBackgroundImageP) {
            DRX_REQUIRE(mBackgroundImageP->drawInRect(rect, 1.0), kDRXParamErr);
            return;
        }
        platform::ui::BezierPath::withOvalInRect(rect).stroke();
    });
}

OSStatus CDRXV2ZELOColorCircle::drawCurrentValueCloss(platform::ui::Point point, platform::ui::View*)
{
    // The arms are 5 circle units long and the transform scales them with the view: at a scale of
    // 2 each arm covers 10 view units.
    platform::ui::BezierPath cross;
    cross.moveTo({ point.x, point.y - 5 });
    cross.lineTo({ point.x, point.y + 5 });
    cross.moveTo({ point.x - 5, point.y });
    cross.lineTo({ point.x + 5, point.y });
    cross.stroke();
    return kDRXNoErr;
}

OSStatus CDRXV2ZELOColorCircle::nibZELOColorCircleCell(
    CDRXV2ZELOColorCircleCell*, platform::ui::Rect, platform::ui::View* view)
{
    return drxStatus([&] {
        auto* context = platform::ui::GraphicsContext::current();
        DRX_REQUIRE(view && context, kDRXParamErr);
        // The transform and clip stay for the rest of this view's drawing pass, which the view kit ends.
        context->concat(scalingAffineTransformInView(*view, mRadius));
        const platform::ui::Rect circle { -mRadius, -mRadius, 2 * mRadius, 2 * mRadius };
        platform::ui::BezierPath::withOvalInRect(circle).addClip();
        DRX_CHECK(drawColorCircleBackground(circle, view));
        DRX_CHECK(drawCurrentValueCloss(mCurrentPoint, view));
    });
}

OSStatus CDRXV2ZELOColorCircle::nibZELOColorCircleCellTrackMouse(CDRXV2ZELOColorCircleCell*,
    const platform::ui::MouseEvent& event, platform::ui::Rect, platform::ui::View* view, bool)
{
    return drxStatus([&] {
        DRX_REQUIRE(view, kDRXParamErr);
        // Keeps this wrapper alive while each step's refresh runs.
        platform::Ref<CDRXV2Control> self(this, platform::retainRef);
        using platform::ui::MouseEvent;
        std::optional<MouseEvent> current = event;
        // The first pass handles the mouse-down itself, so a plain click already moves the point.
        // Each further pass handles a drag, and an empty event ends the loop.
        while (current) {
            // The release ends tracking without another change, because the last press or drag has
            // already been sent.
            if (current->type != MouseEvent::LeftMouseDown && current->type != MouseEvent::LeftMouseDragged)
                return;
            const auto inView = view->convertFromWindowToBounds(current->locationInWindow);
            DRX_CHECK(setCurrentPoint(circlePointInView(*view, mRadius, inView)));
            DRX_CHECK(postUpdateValue());
            // Asked for again in each pass, after the action has run, since the refresh it causes
            // may have taken the view out of its window.
            auto* window = view->window();
            if (!window)
                return;
            current = window->nextEventMatchingMask(
                platform::ui::mouseEventMask(MouseEvent::LeftMouseUp) | platform::ui::mouseEventMask(MouseEvent::LeftMouseDragged));
        }
    });
}

// Coordinate fields and steppers

std::int64_t drxZELOCoordinateLimit(std::int64_t otherCoordinate)
{
    // A stored value beyond the circle would ask for the root of a negative number.
    const std::int64_t other = std::clamp(otherCoordinate, -kCoordinateRadius, kCoordinateRadius);
    // Gives the largest whole number the coordinate may reach while the point stays in the circle.
    // With the other at 60 the root of 5625 - 3600 is 45; with 10 the root of 5525 is rounded down
    // to 74. At 75 or beyond, just 0 is left.
    return static_cast<std::int64_t>(std::floor(std::sqrt(double(kCoordinateRadius * kCoordinateRadius - other * other))));
}

namespace {

// Puts the control's value back inside the circle given the other coordinate's stored value.
OSStatus clampCoordinateControl(CDRXV2Control& control, const std::function<OSStatus(std::int64_t)>& show)
{
    return drxStatus([&] {
        const auto dataID = control.getDataID();
        DRX_REQUIRE(dataID == kCirX || dataID == kCirY, kDRXParamErr);
        auto* data = control.getPDEDataManager();
        DRX_REQUIRE(data, kDRXMemFullErr);
        const std::int64_t value = control.getControlValue();
        std::int64_t other = 0;
        // The limit follows from the opposite axis as stored in the settings, not as shown in its
        // control.
        DRX_CHECK(data->getDataByDataID(dataID == kCirX ? kCirY : kCirX, other));
        const auto limit = drxZELOCoordinateLimit(other);
        // With a limit of 45, a value of 50 is shown as 45 and -50 as -45. A value inside the
        // limit is not touched.
        if (value < -limit)
            DRX_CHECK(show(-limit));
        else if (value > limit)
            DRX_CHECK(show(limit));
    });
}

// Puts the number straight into the nib control, bypassing the wrapper's own way of setting a
// value.
OSStatus showWithoutLastValue(CDRXV2Control& control, std::int64_t value)
{
    platform::ui::Control* view = nullptr;
    if (control.getNibControlAsNSControl(view) != kDRXNoErr)
        return kDRXParamErr;
    view->setIntegerValue(static_cast<std::int32_t>(value));
    return kDRXNoErr;
}

} // namespace

OSStatus CDRXV2ZELOColorCircleEditTextField::setControlValueWithoutUpdateLastValue(std::int64_t value)
{
    return showWithoutLastValue(*this, value);
}

OSStatus CDRXV2ZELOColorCircleEditTextField::onClicked(platform::ui::UIObject* sender)
{
    return drxStatus([&] {
        // The correction comes before the base class handles the click, so the field already shows
        // a value inside the circle by then. If the correction fails, the base class is not
        // called.
        DRX_CHECK(clampCoordinateControl(*this, [this](std::int64_t v) { return setControlValueWithoutUpdateLastValue(v); }));
        DRX_CHECK(CDRXV2EditTextField::onClicked(sender));
    });
}

OSStatus CDRXV2ZELOColorCircleStepper::setControlValueWithoutUpdateLastValue(std::int64_t value)
{
    return showWithoutLastValue(*this, value);
}

OSStatus CDRXV2ZELOColorCircleStepper::onClicked(platform::ui::UIObject* sender)
{
    return drxStatus([&] {
        // Same order as in the edit field: the stepper is pulled back to the limit first, then the
        // base class takes over.
        DRX_CHECK(clampCoordinateControl(*this, [this](std::int64_t v) { return setControlValueWithoutUpdateLastValue(v); }));
        DRX_CHECK(CDRXV2Stepper::onClicked(sender));
    });
}
