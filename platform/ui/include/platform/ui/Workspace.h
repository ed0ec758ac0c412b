// The workspace: opens URLs in the default browser and launches applications. The headless kit keeps
// what was asked, and an installed opener (the windowed back end, a test) may act on it.
#pragma once

#include <platform/core/URL.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::ui {

class Workspace {
public:
    using Opener = std::function<bool(const std::string& urlOrIdentifier)>;

    static Workspace& shared();

    // True when the opener took it (or none is installed).
    bool openURL(const URL& url);
    bool openURL(const std::string& url);
    bool launchApplication(const std::string& bundleIdentifier);

    const std::vector<std::string>& openedURLs() const { return m_opened; }
    const std::vector<std::string>& launchedApplications() const { return m_launched; }
    void setOpener(Opener opener) { m_opener = std::move(opener); }
    void reset();

private:
    std::vector<std::string> m_opened;
    std::vector<std::string> m_launched;
    Opener m_opener;
};

} // namespace platform::ui
