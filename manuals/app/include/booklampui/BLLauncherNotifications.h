// The notifications the launcher's windows talk through, and the user information they carry.
#pragma once

#include <platform/core/NotificationCenter.h>
#include <platform/core/Value.h>

#include <string_view>

namespace BLLauncherNotifications {

inline constexpr std::string_view redrawButton = "RedrawButton";
inline constexpr std::string_view drawManualDescription = "DrawManualDescription";
inline constexpr std::string_view displaySearchControll = "displaySearchControll";
inline constexpr std::string_view redrawMainWindowKey = "RedrawMainWindow";

// {"ManualDescriptionImage", "ManualDescriptionString", "ManualButtonType"} of a button entry; an empty
// dictionary for an entry that is not a dictionary.
platform::Value descriptionUserInfo(const platform::Value& buttonInfo);

// Whether the interface language is written right to left ("AR", "HE").
bool isRightToLeftLanguage();

} // namespace BLLauncherNotifications

// Observes one notification on the default centre for the life of the object.
class BLObservation {
public:
    BLObservation() = default;
    BLObservation(std::string_view name, platform::NotificationCenter::Handler handler)
        : m_token(platform::NotificationCenter::defaultCenter().addObserver(std::string(name), {}, std::move(handler)))
    {
    }
    ~BLObservation() { platform::NotificationCenter::defaultCenter().removeObserver(m_token); }
    BLObservation(const BLObservation&) = delete;
    BLObservation& operator=(const BLObservation&) = delete;

private:
    platform::ObserverToken m_token;
};
