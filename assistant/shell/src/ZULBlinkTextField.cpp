#include <torvane/ZULBlinkTextField.h>

#include <hostprobe/QBSystemPreferenceManager.h>

ZULBlinkTextField::~ZULBlinkTextField()
{
    stopBlink();
}

void ZULBlinkTextField::startBlink()
{
    if (stringValue().empty())
        return;
    auto system = QBSystemPreferenceManager::sharedManager();
    if (system && system->compareOSVersionWithName(7) == -1)
        return;
    stopBlink();
    m_timer = platform::RunLoop::current().addRepeatingTimer(blinkInterval, [this] { blinkOnce(); });
}

void ZULBlinkTextField::stopBlink()
{
    m_timer.cancel();
    m_fadeTimer.cancel();
    setAlphaValue(1);
}

void ZULBlinkTextField::blinkOnce()
{
    // The kit does not animate: the field stands half faded while it fades, transparent at the end of
    // the fade out and opaque again at the end of the fade in.
    setAlphaValue(0.5);
    m_fadeTimer = platform::RunLoop::current().addSingleShotTimer(fadeDuration, [this] {
        setAlphaValue(0);
        m_fadeTimer = platform::RunLoop::current().addSingleShotTimer(fadeDuration, [this] { setAlphaValue(1); });
    });
}
