// The headless web view: loads through the run loop, navigation policy, title and links.
#include <platform/ui/WebView.h>

#include <platform/core/File.h>
#include <platform/core/RunLoop.h>
#include <platform/core/StringsTable.h>
#include <platform/core/TestHook.h>
#include <platform/ui/Workspace.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace platform::ui {

namespace {

Error webError(WebView::ErrorCode code, std::string message) { return Error(std::string(WebView::errorDomain), code, std::move(message)); }

// Only the text is lowered, so the word must be passed in lower case. A text too short for the
// word at that place gives false before a character is read.
bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view word)
{
    if (at + word.size() > text.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i])
            return false;
    return true;
}

// Works in one pass and does not read its own output again, so "&amp;lt;" becomes "&lt;" and not
// "<".
std::string decodeEntities(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        auto end = text.find(';', i);
        // An ampersand with no semicolon within the next ten characters is plain text. Only the
        // ampersand is copied here, and the characters after it go through the loop as usual.
        if (end == std::string_view::npos || end - i > 10) {
            out += '&';
            continue;
        }
        std::string_view name = text.substr(i + 1, end - i - 1);
        if (name == "amp")
            out += '&';
        else if (name == "lt")
            out += '<';
        else if (name == "gt")
            out += '>';
        else if (name == "quot")
            out += '"';
        else if (name == "apos")
            out += '\'';
        else if (name == "nbsp")
            out += ' ';
        else {
            // Names not listed above, numeric references among them, are copied whole with their
            // ampersand and semicolon.
            out += text.substr(i, end - i + 1);
        }
        i = end;
    }
    return out;
}

// Collapses runs of white space to one space and trims both ends.
std::string collapse(std::string_view text)
{
    std::string out;
    bool space = false;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            // A space is only noted here and written when another character follows. That drops
            // trailing space, and the test for empty output drops leading space.
            space = !out.empty();
            continue;
        }
        if (space)
            out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// The text between tags, tags removed.
std::string stripTags(std::string_view text)
{
    std::string out;
    bool inTag = false;
    for (char c : text) {
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (!inTag)
            out += c;
    }
    // Tags are removed before entities are decoded, so "&lt;b&gt;" survives as the text "<b>" and
    // is not taken for a tag.
    return collapse(decodeEntities(out));
}

// Reads the attributes of a tag starting after its name; `pos` ends after the closing '>'.
std::vector<std::pair<std::string, std::string>> readAttributes(std::string_view html, std::size_t& pos)
{
    std::vector<std::pair<std::string, std::string>> out;
    while (pos < html.size()) {
        while (pos < html.size() && std::isspace(static_cast<unsigned char>(html[pos])))
            ++pos;
        if (pos >= html.size())
            break;
        if (html[pos] == '>') {
            ++pos;
            break;
        }
        // The slash of a self-closing tag is no attribute. A slash inside an unquoted value is not
        // seen here, because the value loop below reads through it.
        if (html[pos] == '/') {
            ++pos;
            continue;
        }
        std::size_t start = pos;
        while (pos < html.size() && !std::isspace(static_cast<unsigned char>(html[pos])) && html[pos] != '=' && html[pos] != '>')
            ++pos;
        std::string name(html.substr(start, pos - start));
        // Lowered so that callers can compare with "href" however the page spells it. Values keep
        // their case.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        while (pos < html.size() && std::isspace(static_cast<unsigned char>(html[pos])))
            ++pos;
        // Stays empty for an attribute without an equals sign, which is still reported by its
        // name.
        std::string value;
        if (pos < html.size() && html[pos] == '=') {
            ++pos;
            while (pos < html.size() && std::isspace(static_cast<unsigned char>(html[pos])))
                ++pos;
            if (pos < html.size() && (html[pos] == '"' || html[pos] == '\'')) {
                char quote = html[pos++];
                auto end = html.find(quote, pos);
                // A quote that is never closed takes the rest of the text as its value, and the
                // limit below keeps pos from passing the end.
                if (end == std::string_view::npos)
                    end = html.size();
                value = std::string(html.substr(pos, end - pos));
                pos = std::min(end + 1, html.size());
            } else {
                std::size_t vstart = pos;
                while (pos < html.size() && !std::isspace(static_cast<unsigned char>(html[pos])) && html[pos] != '>')
                    ++pos;
                value = std::string(html.substr(vstart, pos - vstart));
            }
        }
        if (!name.empty())
            out.emplace_back(std::move(name), decodeEntities(value));
        else if (pos < html.size())
            ++pos; // a stray character; a nameless value may already have run to the end
    }
    return out;
}

// The document as UTF-8: a UTF-16 file with a byte-order mark is converted, a UTF-8 mark dropped.
Expected<std::string> asUtf8(std::string bytes)
{
    // The first byte alone proves nothing: only FF FE or FE FF counts as a mark, and other pairs
    // fall through as they are.
    if (bytes.size() >= 2 && (static_cast<unsigned char>(bytes[0]) == 0xff || static_cast<unsigned char>(bytes[0]) == 0xfe)) {
        bool big = static_cast<unsigned char>(bytes[0]) == 0xfe && static_cast<unsigned char>(bytes[1]) == 0xff;
        bool little = static_cast<unsigned char>(bytes[0]) == 0xff && static_cast<unsigned char>(bytes[1]) == 0xfe;
        if (big || little) {
            auto text = StringsTable::utf16ToUtf8(std::string_view(bytes).substr(2), big);
            if (!text)
                return webError(WebView::Unreadable, "broken UTF-16 text");
            return *text;
        }
    }
    // Bytes without a mark are returned unchanged and are not checked for being valid UTF-8.
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xef\xbb\xbf") == 0)
        bytes.erase(0, 3);
    return bytes;
}

} // namespace

// Scans forward from one '<' to the next, keeping the first title and the anchors in document
// order. Tags of other kinds are stepped over by one character, so their contents are still
// searched. Each branch moves pos beyond the '<' it found, which is what ends the loop.
HTMLSummary HTMLSummary::read(std::string_view html, const std::optional<URL>& base)
{
    HTMLSummary out;
    bool haveTitle = false;
    std::size_t pos = 0;
    while (pos < html.size()) {
        auto lt = html.find('<', pos);
        if (lt == std::string_view::npos)
            break;
        // Comments are skipped whole, so a link or title inside one does not count. An unclosed
        // comment ends the scan.
        if (html.compare(lt, 4, "<!--") == 0) {
            auto end = html.find("-->", lt + 4);
            pos = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        std::size_t after = lt + 1;
        // The name must be followed by '>', white space or the end of the text, so "<titles>" is
        // not taken for a title.
        if (!haveTitle && startsWithNoCase(html, after, "title")
            && (after + 5 >= html.size() || html[after + 5] == '>' || std::isspace(static_cast<unsigned char>(html[after + 5])))) {
            std::size_t p = after + 5;
            readAttributes(html, p);
            std::size_t end = p;
            while (end < html.size() && !(html[end] == '<' && startsWithNoCase(html, end + 1, "/title")))
                ++end;
            out.title = collapse(decodeEntities(html.substr(p, end - p)));
            haveTitle = true;
            // Left on the '<' of the closing tag, which the next turn steps over like other tags.
            pos = end;
            continue;
        }
        // White space is required after the name, which keeps out "<abbr>" and also a bare "<a>",
        // which has no attributes to read.
        if (startsWithNoCase(html, after, "a") && after + 1 < html.size() && std::isspace(static_cast<unsigned char>(html[after + 1]))) {
            std::size_t p = after + 1;
            auto attributes = readAttributes(html, p);
            std::size_t end = p;
            while (end < html.size() && !(html[end] == '<' && startsWithNoCase(html, end + 1, "/a")))
                ++end;
            WebLink link;
            link.text = stripTags(html.substr(p, end - p));
            for (auto& [name, value] : attributes) {
                if (name == "href")
                    link.href = value;
                else if (name == "target")
                    link.target = value;
                else if (name == "id")
                    link.id = value;
            }
            // A relative href is resolved against the base. An empty href leaves url unset, yet
            // the link is still listed with its text and id.
            if (!link.href.empty())
                link.url = base ? URL::parse(link.href, *base) : URL::parse(link.href);
            out.links.push_back(std::move(link));
            pos = end;
            continue;
        }
        pos = after;
    }
    return out;
}

// One requested load, shared by m_pending and the task posted to the run loop. The task keeps its
// own reference, so the flag reaches it even after m_pending has been cleared or replaced.
struct WebView::Pending {
    NavigationAction action;
    std::optional<std::string> html; // a string load
    bool cancelled = false;
};

WebView::~WebView()
{
    *m_alive = false;
    if (m_pending)
        m_pending->cancelled = true;
}

void WebView::loadFile(const std::filesystem::path& path) { loadURL(URL::fileURL(path)); }

void WebView::loadURL(const URL& url, NavigationType type)
{
    auto pending = std::make_shared<Pending>();
    pending->action = { url, type, false, {} };
    start(std::move(pending));
}

void WebView::loadHTMLString(std::string html, std::optional<URL> baseURL)
{
    auto pending = std::make_shared<Pending>();
    // The base URL doubles as the page's own address, which commit() later stores; without one it
    // is about:blank.
    pending->action = { baseURL.value_or(*URL::parse("about:blank")), NavigationType::Other, false, {} };
    pending->html = std::move(html);
    start(std::move(pending));
}

void WebView::reload()
{
    // The address is set by commit(), so a reload before the first finished load does nothing.
    if (!m_url.empty())
        loadURL(m_url, NavigationType::Reload);
}

void WebView::stopLoading()
{
    if (m_pending)
        m_pending->cancelled = true;
    m_pending.reset();
}

// Cancels the load before it, so the newest request wins. The work is posted, not run here, so the
// caller gets control back before the delegate hears anything.
void WebView::start(std::shared_ptr<Pending> pending)
{
    stopLoading();
    m_pending = pending;
    std::weak_ptr<bool> alive = m_alive;
    RunLoop::current().post([this, alive, pending] {
        // The view may be gone by the time the task runs, so both tests come before any use of its
        // members.
        if (alive.expired() || pending->cancelled)
            return;
        run(pending);
    });
}

// Asks the policy, announces the start, fetches, then commits or reports failure. The delegate may
// stop the load or destroy the view while it is being asked or told, so after those two calls both
// are tested again before the load goes on.
void WebView::run(const std::shared_ptr<Pending>& pending)
{
    std::weak_ptr<bool> alive = m_alive;
    auto d = delegate();
    if (d && d->decidePolicyForNavigation(*this, pending->action) == PolicyDecision::Ignore) {
        // The delegate may have begun another load while deciding; that newer one must stay in
        // place.
        if (m_pending == pending)
            m_pending.reset();
        return;
    }
    if (alive.expired() || pending->cancelled)
        return;
    if (d)
        d->didStartLoad(*this);
    if (alive.expired() || pending->cancelled)
        return;

    Expected<std::string> content = std::string();
    const URL& url = pending->action.url;
    // A string load is tested first, so a file URL given as its base is only an address and is not
    // read.
    if (pending->html)
        content = *pending->html;
    else if (url.isFileURL()) {
        // A URL with no local path counts as not found. Read errors are sorted by code: ENOENT is
        // NotFound, EFBIG, for a document over the size limit, is TooLarge, and the others are
        // Unreadable.
        auto path = url.filePath();
        if (!path)
            content = webError(NotFound, "not a local file: " + url.toString());
        else if (auto bytes = File::read(*path, maxDocumentSize))
            content = asUtf8(std::move(*bytes));
        else
            content = webError(bytes.error().code() == ENOENT ? NotFound : bytes.error().code() == EFBIG ? TooLarge : Unreadable,
                bytes.error().message());
    } else {
        // Other schemes go to the hooked loader, which gives its result within this call. With no
        // loader, or an empty one, the load fails with NoNetwork.
        const auto loader = TestHook<NetworkLoader>::current();
        content = loader && *loader ? (*loader)(url) : webError(NoNetwork, "no network loader for " + url.toString());
    }
    // Cleared before the outcome is reported, so that a load the delegate starts in reply is not
    // dropped here.
    if (m_pending == pending)
        m_pending.reset();
    if (!content) {
        // The delegate is asked for again, as an earlier callback may have changed it. A failed
        // load never reaches commit(), so the previous page, title and links stay.
        if (auto dd = delegate())
            dd->didFailLoad(*this, content.error());
        return;
    }
    commit(url, std::move(*content));
    auto dd = delegate();
    if (dd && !m_title.empty())
        dd->didReceiveTitle(*this, m_title);
    if (alive.expired())
        return;
    if ((dd = delegate()))
        dd->didFinishLoad(*this);
}

// The address is stored first because the links are resolved against it. Title and links are
// replaced together, so a page without a title clears the old one.
void WebView::commit(const URL& url, std::string html)
{
    m_url = url;
    m_html = std::move(html);
    auto summary = HTMLSummary::read(m_html, m_url);
    m_title = std::move(summary.title);
    m_links = std::move(summary.links);
    ++m_loadCount;
    setNeedsDisplay();
}

// Matches the href as written, the id or the visible text, and takes the first match in document
// order. The result tells whether a link was found, not whether a load began.
bool WebView::clickLink(std::string_view which)
{
    for (const auto& link : m_links) {
        if (link.href != which && (link.id.empty() || link.id != which) && link.text != which)
            continue;
        if (!link.url)
            return true; // an href that is no URL goes nowhere
        navigate(*link.url, NavigationType::LinkClicked, link.target);
        return true;
    }
    return false;
}

void WebView::navigate(const URL& url, NavigationType type, std::string targetFrame)
{
    NavigationAction action { url, type, false, targetFrame };
    // An empty target and the three names tested here load in this view. Another target, such as
    // "_blank", is only offered to the delegate as a new window; without a delegate nothing
    // happens.
    if (!targetFrame.empty() && targetFrame != "_self" && targetFrame != "_top" && targetFrame != "_parent") {
        action.newWindow = true;
        if (auto d = delegate())
            d->decidePolicyForNewWindow(*this, action);
        return;
    }
    auto pending = std::make_shared<Pending>();
    pending->action = std::move(action);
    start(std::move(pending));
}

// Without a delegate drops are accepted; with one, an action mask of 0 refuses them.
// allowsDragOut() follows the same rule for the other direction.
bool WebView::acceptsDrop()
{
    auto d = delegate();
    return !d || d->dragDestinationActions(*this) != 0;
}

bool WebView::allowsDragOut()
{
    auto d = delegate();
    return !d || d->dragSourceActions(*this) != 0;
}

void WebView::describe(ViewDescription& out) const
{
    View::describe(out);
    // A file is shown by its name alone, so the dump does not depend on the directory it lies in.
    out.addText("url", m_url.isFileURL() && m_url.filePath() ? m_url.filePath()->filename().string() : m_url.toString());
    if (!m_title.empty())
        out.addText("title", m_title);
    out.addNumber("fontSize", m_fontSize);
    if (isLoading())
        out.flag("loading");
}

} // namespace platform::ui
