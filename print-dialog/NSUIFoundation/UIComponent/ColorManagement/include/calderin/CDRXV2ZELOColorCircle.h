// The ZELO tone circle: the point of the monochrome tint ("CirX", "CirY", whole numbers inside the circle
// of radius 75) picked with the mouse in the nib view, drawn over the circle's picture, and the coordinate
// fields, steppers and defaults button beside it.
//
// The nib view's cell hands drawing and tracking to the wrapper, its data source. The view tree owns the
// controller and through it the wrapper, which holds the view weakly; the cell holds the wrapper weakly
// too, so neither keeps the other alive and a cell whose wrapper has gone draws and tracks nothing.
#pragma once

#include <calderin/CDRXV2Control.h>
#include <calderin/CDRXV2DefaultButton.h>
#include <calderin/CDRXV2EditTextField.h>
#include <calderin/CDRXV2Stepper.h>

#include <platform/ui/Control.h>
#include <platform/ui/GraphicsContext.h>
#include <platform/ui/Image.h>

#include <memory>

class CDRXV2ZELOColorCircle;

class CDRXV2ZELOColorCircleCell {
public:
    void setColorCircleDataSource(std::weak_ptr<CDRXV2Control*> dataSource) { mZELOColorCircleP = std::move(dataSource); }
    CDRXV2ZELOColorCircle* getColorCircleDataSource() const;
    void drawWithFrame(platform::ui::Rect frame, platform::ui::View* view);
    // False when the data source is gone or its tracking failed.
    bool trackMouse(const platform::ui::MouseEvent& event, platform::ui::Rect frame, platform::ui::View* view,
        bool untilMouseUp);

private:
    std::weak_ptr<CDRXV2Control*> mZELOColorCircleP;
};

class CDRXV2NibZELOColorCircle : public platform::ui::Control {
public:
    using Control::Control;
    CDRXV2ZELOColorCircleCell* cell() { return &mCell; }
    OSStatus setColorCircleDataSource(std::weak_ptr<CDRXV2Control*> dataSource);
    void drawRect(platform::ui::Rect dirtyRect) override;
    // The press and the drag that follows it go to the cell's tracking loop, not to a click.
    void mouseDownWithEvent(const platform::ui::MouseEvent& event) override;

protected:
    std::string_view kitClassName() const override { return "CDRXV2NibZELOColorCircle"; }

private:
    CDRXV2ZELOColorCircleCell mCell;
};

class CDRXV2ZELOColorCircle : public CDRXV2Control {
public:
    static constexpr double kDefaultRadius = 75;

    using CDRXV2Control::onClicked;
    OSStatus setupDataSource() override;
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    // Writes "CirX" then "CirY" from the point, truncated, and refreshes the pane once with what both
    // writes changed. The circle is bound to no setting of its own, so the base would write nothing.
    OSStatus onClicked(platform::ui::UIObject* sender) override;

    platform::ui::Point getCurrentPoint() const { return mCurrentPoint; }
    // Clamped into the circle, kept and redrawn.
    OSStatus setCurrentPoint(platform::ui::Point point);
    double getRadius() const { return mRadius; }
    OSStatus setRadius(double radius);
    OSStatus setColorCircleImage(platform::ui::ImageRef image);
    const platform::ui::ImageRef& getColorCircleImage() const { return mBackgroundImageP; }
    // The picture of that base name among the interface resources; -108 when it cannot be loaded.
    OSStatus setImageByFileNameWithSystemBundle(const std::string& fileName);
    CDRXV2NibZELOColorCircle* getNibZELOColorCircle() const;
    CDRXV2ZELOColorCircleCell* getCell() const;

    // Rounds to whole numbers, moves a point beyond the circle onto it, then truncates toward zero; a
    // point exactly on the circle stays.
    static platform::ui::Point convertPoint(platform::ui::Point point, double radius);
    // Circle coordinates (origin at the centre, the square of the radius filling the bounds) to the view's.
    static platform::ui::AffineTransform scalingAffineTransformInView(const platform::ui::View& view, double radius);
    // The view's point in circle coordinates: the inverse of the transform above.
    static platform::ui::Point circlePointInView(const platform::ui::View& view, double radius, platform::ui::Point point);

    OSStatus drawColorCircleBackground(platform::ui::Rect rect, platform::ui::View* view);
    OSStatus drawCurrentValueCloss(platform::ui::Point point, platform::ui::View* view);
    // Sends the nib view's action, which reaches onClicked().
    OSStatus postUpdateValue();
    OSStatus nibZELOColorCircleCell(CDRXV2ZELOColorCircleCell* cell, platform::ui::Rect frame, platform::ui::View* view);
    // Every press and drag step moves the point and writes it; the release moves nothing and writes nothing.
    OSStatus nibZELOColorCircleCellTrackMouse(CDRXV2ZELOColorCircleCell* cell, const platform::ui::MouseEvent& event,
        platform::ui::Rect frame, platform::ui::View* view, bool untilMouseUp);

private:
    platform::ui::ImageRef mBackgroundImageP;
    platform::ui::Point mCurrentPoint {};
    double mRadius = kDefaultRadius;
};

// The bound of one coordinate given the other's stored value: a value beyond it is put back to it before
// the base writes. A stored value beyond the radius counts as the radius, so the bound is 0.
std::int64_t drxZELOCoordinateLimit(std::int64_t otherCoordinate);

class CDRXV2ZELOColorCircleEditTextField : public CDRXV2EditTextField {
public:
    using CDRXV2Control::onClicked;
    OSStatus onClicked(platform::ui::UIObject* sender) override;
    // Shows the value, leaving the recorded last value, so the base still sees a change.
    OSStatus setControlValueWithoutUpdateLastValue(std::int64_t value);
};

class CDRXV2ZELOColorCircleStepper : public CDRXV2Stepper {
public:
    using CDRXV2Control::onClicked;
    OSStatus onClicked(platform::ui::UIObject* sender) override;
    OSStatus setControlValueWithoutUpdateLastValue(std::int64_t value);
};

// Loads the ZELO defaults (kind 2) and refreshes the settings they changed.
class CDRXV2ZELODefaultButton : public CDRXV2DefaultButton {
public:
    using CDRXV2Control::onClicked;
    OSStatus onClicked(platform::ui::UIObject*) override { return setDefaultValue(kZELODefaults); }
};
