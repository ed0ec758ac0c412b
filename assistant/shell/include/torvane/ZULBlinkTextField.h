// A styled label that blinks: every 3 seconds it fades out over half a second and back in over the next.
#pragma once

#include <torvane/ZULTextField.h>

#include <platform/core/RunLoop.h>

class ZULBlinkTextField : public ZULTextField {
public:
    static constexpr auto blinkInterval = std::chrono::seconds(3);
    static constexpr auto fadeDuration = std::chrono::milliseconds(500);

    ZULBlinkTextField() = default;
    ~ZULBlinkTextField() override;

    // Nothing for an empty text or on a system older than 10.7; a blink already running is replaced.
    void startBlink();
    void stopBlink();
    bool isBlinking() const { return m_timer.isActive(); }

protected:
    std::string_view kitClassName() const override { return "ZULBlinkTextField"; }

private:
    void blinkOnce();

    platform::TimerHandle m_timer;
    platform::TimerHandle m_fadeTimer;
};
