// A page that leafs through numbered HTML files: <prefix>00.htm to <prefix>99.htm, with gaps allowed,
// and a system-specific variant of any of them under a second prefix.
//
// Next turns to the next inner page until the last one, where the sequencer takes the page's successor;
// Back turns back until the first one. Skip leaves at once. Concrete pages call setHtmlPrefixPath(),
// setMacSpecializedHTMLPrefixPath() and initalizePageIndexSet() in this order before the view loads.
#pragma once

#include <torvane/ZULSingleWebViewController.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

class ZULMultiPageWebViewController : public ZULSingleWebViewController {
public:
    static constexpr unsigned maximumPageIndex = 99;

    using ZULSingleWebViewController::ZULSingleWebViewController;

    const std::string& htmlPrefixPath() const { return m_htmlPrefixPath; }
    void setHtmlPrefixPath(std::string prefix) { m_htmlPrefixPath = std::move(prefix); }
    const std::string& macSpecializedHTMLPrefixPath() const { return m_macPrefixPath; }
    void setMacSpecializedHTMLPrefixPath(std::string prefix) { m_macPrefixPath = std::move(prefix); }
    // Finds the pages present; logs and does nothing before the prefix is set.
    void initalizePageIndexSet();

    // "<prefix>0<n>.htm" below 10, "<prefix><n>.htm" from 10.
    static std::string numberedPath(const std::string& prefix, unsigned index);
    std::string htmlPathAtIndex(unsigned index) const { return numberedPath(m_htmlPrefixPath, index); }
    std::optional<std::string> macSpecializedHTMLPathAtIndex(unsigned index) const;
    bool htmlExistAtIndex(unsigned index) const;

    unsigned pageIndex() const { return m_pageIndex; }
    void setPageIndex(unsigned index) { m_pageIndex = index; }
    const std::set<unsigned>& pageIndexSet() const { return m_pageIndexSet; }
    const std::set<unsigned>& macPageIndexSet() const { return m_macPageIndexSet; }

    bool isFirstPage() const override;
    // Also YES when the test-mode settings skip the current sequence.
    bool isLastPage() const override;
    void willGoPrevious() override;
    void willGoNext() override;
    bool canSkip() override { return false; }
    void updateControls(platform::ui::UIObject* sender) override;

protected:
    void viewDidLoad() override;
    // Turns to the next (previous) index of the page set; false when there is none.
    bool turnForward();
    bool turnBackward();
    // The variant file when the index has one, else the generic file.
    void loadPageAtIndex();

private:
    std::string m_htmlPrefixPath;
    std::string m_macPrefixPath;
    unsigned m_pageIndex = 0;
    std::set<unsigned> m_pageIndexSet;
    std::set<unsigned> m_macPageIndexSet;
};
