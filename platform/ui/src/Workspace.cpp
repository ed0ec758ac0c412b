// The workspace's record of opened URLs and launched applications.
#include <platform/ui/Workspace.h>

namespace platform::ui {

Workspace& Workspace::shared()
{
    static Workspace workspace;
    return workspace;
}

bool Workspace::openURL(const URL& url) { return openURL(url.toString()); }

bool Workspace::openURL(const std::string& url)
{
    m_opened.push_back(url);
    return m_opener ? m_opener(url) : true;
}

bool Workspace::launchApplication(const std::string& bundleIdentifier)
{
    m_launched.push_back(bundleIdentifier);
    return m_opener ? m_opener(bundleIdentifier) : true;
}

void Workspace::reset()
{
    m_opened.clear();
    m_launched.clear();
    m_opener = nullptr;
}

} // namespace platform::ui
