#include <torvane/ZULMultiPageWebViewController.h>

#include <torvane/QBDebugObjectExtension.h>

#include <tessel/QBLog.h>

namespace {

bool fileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

std::string ZULMultiPageWebViewController::numberedPath(const std::string& prefix, unsigned index)
{
    return prefix + (index < 10 ? "0" : "") + std::to_string(index) + ".htm";
}

std::optional<std::string> ZULMultiPageWebViewController::macSpecializedHTMLPathAtIndex(unsigned index) const
{
    if (m_macPrefixPath.empty())
        return std::nullopt;
    return numberedPath(m_macPrefixPath, index);
}

bool ZULMultiPageWebViewController::htmlExistAtIndex(unsigned index) const
{
    return fileExists(htmlPathAtIndex(index));
}

void ZULMultiPageWebViewController::initalizePageIndexSet()
{
    auto log = QBLog::sharedObject();
    if (m_htmlPrefixPath.empty()) {
        log->writeLog("call initalizePageIndexSet before htmlPrefixPath is set");
        return;
    }
    m_pageIndexSet.clear();
    m_macPageIndexSet.clear();
    for (unsigned n = 0; n <= maximumPageIndex; ++n) {
        auto variant = macSpecializedHTMLPathAtIndex(n);
        if (variant && fileExists(*variant)) {
            m_pageIndexSet.insert(n);
            m_macPageIndexSet.insert(n);
            log->writeLog("mac only found html: %@", *variant);
        } else if (htmlExistAtIndex(n)) {
            m_pageIndexSet.insert(n);
            log->writeLog("found html: %@", htmlPathAtIndex(n));
        }
    }
}

bool ZULMultiPageWebViewController::isFirstPage() const
{
    return m_pageIndexSet.empty() || m_pageIndexSet.lower_bound(m_pageIndex) == m_pageIndexSet.begin();
}

bool ZULMultiPageWebViewController::isLastPage() const
{
    auto settings = QBDebugObjectExtension::shared();
    if (settings.isDebugMode() && settings.willSkipCurrentView())
        return true;
    return m_pageIndexSet.empty() || m_pageIndexSet.upper_bound(m_pageIndex) == m_pageIndexSet.end();
}

bool ZULMultiPageWebViewController::turnForward()
{
    auto next = m_pageIndexSet.upper_bound(m_pageIndex);
    if (next == m_pageIndexSet.end())
        return false;
    m_pageIndex = *next;
    return true;
}

bool ZULMultiPageWebViewController::turnBackward()
{
    auto at = m_pageIndexSet.lower_bound(m_pageIndex);
    if (at == m_pageIndexSet.begin())
        return false;
    m_pageIndex = *std::prev(at);
    return true;
}

void ZULMultiPageWebViewController::willGoNext()
{
    if (!isLastPage() && !isSkipMode())
        turnForward();
}

void ZULMultiPageWebViewController::willGoPrevious()
{
    if (!isFirstPage())
        turnBackward();
}

void ZULMultiPageWebViewController::loadPageAtIndex()
{
    if (m_macPageIndexSet.contains(m_pageIndex))
        loadHTMLWithPath(*macSpecializedHTMLPathAtIndex(m_pageIndex));
    else
        loadHTMLWithPath(htmlPathAtIndex(m_pageIndex));
}

void ZULMultiPageWebViewController::updateControls(platform::ui::UIObject* sender)
{
    ZULSingleWebViewController::updateControls(sender);
    loadPageAtIndex();
}

void ZULMultiPageWebViewController::viewDidLoad()
{
    ZULSingleWebViewController::viewDidLoad();
    if (htmlExistAtIndex(m_pageIndex))
        loadPageAtIndex();
}
