#include <pagesinstall/ZULHardwareSetupGuideViewController.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULCDResourceManager.h>

void ZULHardwareSetupGuideViewController::initializeViewController()
{
    ZULAdvancedMultiPageWebViewController::initializeViewController();
    updateTitle();
    auto resources = ZULCDResourceManager::sharedManager();
    auto prefix = resources ? resources->preferredSetupGuidePathForName(guidePrefix) : std::nullopt;
    m_hasGuide = prefix.has_value();
    if (!m_hasGuide)
        return;
    setHtmlPrefixPath(prefix->string());
    initalizePageIndexSet();
    if (!pageIndexSet().empty())
        setPageIndex(*pageIndexSet().begin());
}

bool ZULHardwareSetupGuideViewController::isSkipView()
{
    return QBDebugObjectExtension::shared().willSkipView(sequenceNumber) || !m_hasGuide || pageIndexSet().empty();
}

void ZULHardwareSetupGuideViewController::didFinishLoad(platform::ui::WebView& webView)
{
    updateTitle();
    ZULAdvancedMultiPageWebViewController::didFinishLoad(webView);
}

void ZULHardwareSetupGuideViewController::updateTitle()
{
    auto title = webView() ? webView()->title() : std::string();
    setTitle(title.empty() ? localizedString("TITLE", "HardwareSetup") : title);
}
