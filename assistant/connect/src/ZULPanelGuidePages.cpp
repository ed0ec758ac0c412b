#include <connect/ZULPanelGuidePages.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULModelINIManager.h>
#include <torvane/ZULSequenceManager.h>

namespace {
ZULSequenceCaches& caches() { return ZULSequenceManager::sharedManager()->sequenceCaches(); }
std::shared_ptr<ZULModelINIManager> model()
{
    auto shared = ZULCDResourceManager::sharedManager();
    return shared ? shared->modelManager() : nullptr;
}
bool scanSpecial()
{
    auto manager = model();
    return manager && (manager->flagScanSpecial() == 1 || manager->flagScanSpecial() == 2);
}
// The folder of the guide's pages with the prefix after it: "<folder>/<prefix>".
std::string prefixPath(const char* prefix, bool setupGuideFolder)
{
    auto shared = ZULCDResourceManager::sharedManager();
    if (!shared || !prefix)
        return {};
    // The folder is found through its first page; a guide without pages keeps an empty prefix.
    for (unsigned index = 0; index <= ZULMultiPageWebViewController::maximumPageIndex; ++index) {
        auto name = ZULMultiPageWebViewController::numberedPath(prefix, index);
        auto path = setupGuideFolder ? shared->preferredSetupGuidePathForName(name) : shared->preferredPanelGuidePathForName(name);
        if (path)
            return (path->parent_path() / prefix).string();
    }
    return {};
}
}

template <class Base> void ZULPanelGuidePage<Base>::initializeViewController()
{
    Base::initializeViewController();
    auto prefix = prefixPath(m_setup.prefix, m_setup.setupGuideFolder);
    if (!prefix.empty()) {
        this->setHtmlPrefixPath(prefix);
        if (m_setup.macPrefix)
            this->setMacSpecializedHTMLPrefixPath((std::filesystem::path(prefix).parent_path() / m_setup.macPrefix).string());
        this->initalizePageIndexSet();
        if (!this->pageIndexSet().empty())
            this->setPageIndex(*this->pageIndexSet().begin());
    }
    if (m_setup.type >= 0)
        caches().connectionType = static_cast<unsigned>(m_setup.type);
    this->setTitle(pageTitle());
}

template <class Base> bool ZULPanelGuidePage<Base>::isSkipView()
{
    return QBDebugObjectExtension::shared().willSkipView(this->sequence());
}

template <class Base> void ZULPanelGuidePage<Base>::loadViewDidCall()
{
    if (isSkipView())
        return;
    Base::loadViewDidCall();
}

template <class Base> std::string ZULPanelGuidePage<Base>::pageTitle()
{
    bool followPage = !m_setup.titleSection || m_setup.pageTitleFirst || (m_setup.pageTitleForScanSpecial && scanSpecial());
    if (followPage && this->webView()) {
        auto shown = this->webView()->title();
        if (!shown.empty() || !m_setup.titleSection)
            return shown;
    }
    if (!m_setup.titleSection)
        return {};
    return ZULBaseViewController::localizedString("TITLE", m_setup.titleSection);
}

template <class Base> void ZULPanelGuidePage<Base>::updateControls(platform::ui::UIObject* sender)
{
    Base::updateControls(sender);
    this->setTitle(pageTitle());
}

template <class Base> std::string ZULPanelGuidePage<Base>::nextButtonTitle()
{
    if (!m_setup.startSettingOnLastPage)
        return Base::nextButtonTitle();
    return ZULBaseViewController::localizedString(this->isLastPage() ? "BTN_StartSetting" : "BTN_NextStep", "Main");
}

template class ZULPanelGuidePage<ZULMultiPageWebViewController>;
template class ZULPanelGuidePage<ZULAdvancedMultiPageWebViewController>;

unsigned ZULWiFiSwitchGuideViewController::nextSequence()
{
    auto result = QBDebugObjectExtension::shared().result(16);
    return result != -1 && result != 0 ? 67 : 26;
}

bool ZULWACPanelGuideViewController::canGoPrevious()
{
    auto manager = model();
    return !isFirstPage() || (manager && manager->flagWiFi2Way());
}

unsigned ZULWACPanelGuideViewController::nextSequence() { return caches().connectionType == 15 ? 44 : 37; }

void ZULAPConfigPanelGuideViewController::loadViewDidCall()
{
    if (!isSkipView())
        caches().isAPConfigSecond = false;
    ZULPanelGuidePage::loadViewDidCall();
}

void ZULAPConfigPanelGuide2ViewController::loadViewDidCall()
{
    if (!isSkipView())
        caches().isAPConfigSecond = true;
    ZULPanelGuidePage::loadViewDidCall();
}
