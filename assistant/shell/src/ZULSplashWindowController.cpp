#include <torvane/ZULSplashWindowController.h>

#include <torvane/ZULCDResourceManager.h>

#include <platform/ui/Application.h>
#include <platform/ui/Image.h>

ZULSplashWindowController::~ZULSplashWindowController()
{
    m_timer.cancel();
}

void ZULSplashWindowController::windowDidLoad()
{
    m_backgroundImage->setImageScaling(platform::ui::ImageScaling::ProportionallyUpOrDown);
    if (auto resources = ZULCDResourceManager::sharedManager()) {
        if (auto path = resources->splashIconPath()) {
            if (auto image = platform::ui::Image::fromFile(*path))
                m_backgroundImage->setImage(*image);
        }
    }
    platform::ui::Application::shared().activate(true);
}

bool ZULSplashWindowController::showSplashWindow(unsigned seconds, std::function<void()> completion)
{
    auto shown = window();
    if (!shown) {
        if (completion)
            completion();
        return false;
    }
    shown->orderFront();
    m_timer.cancel();
    m_timer = platform::RunLoop::current().addSingleShotTimer(
        std::chrono::seconds(seconds), [this, completion = std::move(completion)] {
            close();
            if (completion)
                completion();
        });
    return true;
}
