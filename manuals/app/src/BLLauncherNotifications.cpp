// User information of the launcher's notifications.
#include <booklampui/BLLauncherNotifications.h>

#include <booklamp/BooklampSettings.h>

platform::Value BLLauncherNotifications::descriptionUserInfo(const platform::Value& buttonInfo)
{
    platform::Value info = platform::Value::dictionary();
    if (!buttonInfo.isDictionary())
        return info;
    for (const char* key : {"ManualDescriptionImage", "ManualDescriptionString", "ManualButtonType"}) {
        platform::Value value = buttonInfo.get(key);
        if (!value.isNull())
            info.set(key, value);
    }
    return info;
}

bool BLLauncherNotifications::isRightToLeftLanguage()
{
    const std::string& language = BooklampSettings::shared()->interfaceLanguageCode();
    return language == "AR" || language == "HE";
}
