// The network-setup client a walk through the pages runs them over (put in the sequencer's services): it
// tells each request and control message it sends, as the log shows it, and follows the search for
// printers of the choice of connection, so that the walk stays on that page while the search's list may
// still come or be offered.
#pragma once

#include <torvane/ZULNetSetupManager.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class WalkedNetSetupManager : public ZULNetSetupManager {
public:
    using Teller = std::function<void(const std::string& description)>;

    // A client over the bundle at `path`, initialized (the initialize request is told too).
    static std::shared_ptr<WalkedNetSetupManager> initWithBundlePath(const std::filesystem::path& path, Teller teller);

    // True from a search the bundle took until the first list of printers found reached the page that
    // searched, and on from a list that found some until the list was offered (printerListWasOffered()).
    bool awaitsSearch() const { return (m_searchTaken && !m_searchAnswered) || (m_printersFound && !m_printersOffered); }
    void printerListWasOffered() { m_printersOffered = true; }

    int transport(const platform::Value& request) override;
    void messageToWispel(const platform::Value& message) override;
    void messageFromWispel(const platform::Value& message) override;

private:
    Teller m_teller;
    std::weak_ptr<ZULNetSetupManagerDelegate> m_searcher;
    bool m_searchTaken = false;
    bool m_searchAnswered = false;
    bool m_printersFound = false;
    bool m_printersOffered = false;
};
