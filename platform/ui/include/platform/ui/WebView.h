// A web view over local HTML: it loads a file, a file URL or a string with a base URL, asks its delegate
// about every navigation (the first load included), and tells when a load has finished or failed.
//
// Loads run on the calling thread's run loop: load*() only starts one, the delegate hears the decision
// question, the title and the end when the loop runs the posted call. A newer load replaces one that has
// not run yet. There is no script engine and no rendering; the document text, its title and its links
// are kept so that tests (and pages) can read them and click links. URLs that are not file URLs are
// handed to the network loader a test puts in platform::TestHook<WebView::NetworkLoader>; without one
// they fail.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/URL.h>
#include <platform/ui/View.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

enum class NavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };
enum class PolicyDecision { Use, Ignore };

struct NavigationAction {
    URL url;
    NavigationType type = NavigationType::Other;
    // The link asked for a new window (target "_blank" or a named frame that does not exist).
    bool newWindow = false;
    std::string targetFrame;
};

// A link of the loaded document: href as written, resolved against the document, target, id and text.
struct WebLink {
    std::string href;
    std::optional<URL> url;
    std::string target;
    std::string id;
    std::string text;
};

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual PolicyDecision decidePolicyForNavigation(WebView&, const NavigationAction&) { return PolicyDecision::Use; }
    // A request for a new window; the kit opens none, whatever the answer.
    virtual void decidePolicyForNewWindow(WebView&, const NavigationAction&) { }
    virtual void didStartLoad(WebView&) { }
    virtual void didReceiveTitle(WebView&, const std::string& /*title*/) { }
    virtual void didFinishLoad(WebView&) { }
    virtual void didFailLoad(WebView&, const Error&) { }
    // Drag actions the view allows; 0 refuses every drag.
    virtual unsigned dragDestinationActions(WebView&) { return ~0u; }
    virtual unsigned dragSourceActions(WebView&) { return ~0u; }
};

class WebView : public View {
public:
    static constexpr std::string_view errorDomain = "platform.ui.web";
    enum ErrorCode : std::int64_t { NotFound = 1, Unreadable = 2, TooLarge = 3, NoNetwork = 4, Cancelled = 5 };
    static constexpr std::size_t maxDocumentSize = 16u << 20;

    using NetworkLoader = std::function<Expected<std::string>(const URL&)>;

    using View::View;
    ~WebView() override;

    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<WebViewDelegate> delegate() const { return m_delegate.lock(); }

    void loadFile(const std::filesystem::path& path);
    void loadURL(const URL& url, NavigationType type = NavigationType::Other);
    void loadHTMLString(std::string html, std::optional<URL> baseURL = {});
    void reload();
    // Drops a load that has not run yet.
    void stopLoading();

    bool isLoading() const { return m_pending != nullptr; }
    // The document shown now; empty before the first load finished.
    const URL& mainFrameURL() const { return m_url; }
    const std::string& title() const { return m_title; }
    const std::string& html() const { return m_html; }
    const std::vector<WebLink>& links() const { return m_links; }
    // Documents loaded so far (a refused or failed load does not count).
    std::size_t loadCount() const { return m_loadCount; }

    // The user clicks the link whose href, id or text is `link`: the delegate decides, and a used
    // navigation loads. False when the document has no such link.
    bool clickLink(std::string_view link);
    // A navigation of `type` to `url` as the page itself would start it.
    void navigate(const URL& url, NavigationType type, std::string targetFrame = {});

    double defaultFontSize() const { return m_fontSize; }
    void setDefaultFontSize(double size) { m_fontSize = size; }

    // Whether a drag onto or out of the view would be accepted (the delegate's masks are not 0).
    bool acceptsDrop();
    bool allowsDragOut();

    void describe(ViewDescription& out) const override;

protected:
    std::string_view kitClassName() const override { return "WebView"; }

private:
    struct Pending;
    void start(std::shared_ptr<Pending> pending);
    void run(const std::shared_ptr<Pending>& pending);
    void commit(const URL& url, std::string html);

    std::weak_ptr<WebViewDelegate> m_delegate;
    std::shared_ptr<Pending> m_pending;
    URL m_url;
    std::string m_title;
    std::string m_html;
    std::vector<WebLink> m_links;
    std::size_t m_loadCount = 0;
    double m_fontSize = 16;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The title and links of an HTML text, read without a full parser: comments are skipped, tags are found
// by name in any case, attributes may be quoted with either quote or not at all. Bounded by the text.
struct HTMLSummary {
    std::string title;
    std::vector<WebLink> links;
    static HTMLSummary read(std::string_view html, const std::optional<URL>& base);
};

} // namespace platform::ui
