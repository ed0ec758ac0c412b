// The description pane of the main window: the picture and description of the manual last hovered (at
// first the current model's first manual).
#pragma once

#include <booklampui/BLDrawOperation.h>
#include <booklampui/BLLauncherNotifications.h>

#include <platform/ui/View.h>

#include <optional>
#include <string>

class CManualDescriptionView : public platform::ui::View {
public:
    CManualDescriptionView();

    void initializeManualDescriptionImageAndString();
    void changeManualDescription(const platform::Notification& notification);
    BLDrawList drawRect() const;
    void drawRect(platform::ui::Rect dirtyRect) override;
    void describe(platform::ui::ViewDescription& out) const override;

    const platform::ui::ImageRef& mManualDescriptionImage() const { return m_image; }
    const std::optional<std::string>& mManualDescriptionString() const { return m_string; }
    const std::optional<std::string>& mManualButtonType() const { return m_type; }

protected:
    std::string_view kitClassName() const override { return "CManualDescriptionView"; }

private:
    void take(const platform::Value& info);

    platform::ui::ImageRef m_image;
    std::optional<std::string> m_string;
    std::optional<std::string> m_type;
    BLObservation m_observation;
};
