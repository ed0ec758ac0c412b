// The splash window shown for a few seconds at launch with the medium's "_splash.png".
#pragma once

#include <platform/core/RunLoop.h>
#include <platform/ui/ImageView.h>
#include <platform/ui/WindowController.h>

#include <functional>
#include <memory>

class ZULSplashWindowController : public platform::ui::WindowController {
public:
    ZULSplashWindowController()
        : WindowController("ZULSplashWindow")
    {
    }
    ~ZULSplashWindowController() override;
    static std::shared_ptr<ZULSplashWindowController> initWithDefaultNib()
    {
        return std::make_shared<ZULSplashWindowController>();
    }

    // Shows the window; after `seconds` it closes and then `completion` runs. False when the window
    // cannot be loaded (the completion then runs at once).
    bool showSplashWindow(unsigned seconds, std::function<void()> completion);

    const std::shared_ptr<platform::ui::ImageView>& backgroundImage() const { return m_backgroundImage; }

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override { binder.bind("backgroundImage", m_backgroundImage); }
    // The splash image fills the background, scaled proportionally (empty when it is missing), and the
    // application comes to the front.
    void windowDidLoad() override;

private:
    std::shared_ptr<platform::ui::ImageView> m_backgroundImage;
    platform::TimerHandle m_timer;
};
