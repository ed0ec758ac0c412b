/*
 * Shows a retry page whose title, HTML file, button text and successors come from m_page, so one
 * class serves several pages. Cancelling also finishes the page, but m_cancelMode makes
 * nextSequence choose the skip target.
 */
#include <finish/ZULFinishRetryViewController.h>

#include "ZULFinishSupport.h"

#include <filesystem>

using namespace finish;

void ZULFinishRetryViewController::initializeViewController()
{
    ZULSingleWebViewController::initializeViewController();
    setTitle(localizedString(m_page.titleKey, m_page.titleSection));
}

bool ZULFinishRetryViewController::isSkipView() { return settings().willSkipView(m_page.sequence); }

void ZULFinishRetryViewController::loadViewDidCall()
{
    ZULSingleWebViewController::loadViewDidCall();
    // Cleared on each load so that an earlier cancel does not divert a later visit.
    m_cancelMode = false;
    if (isSkipView())
        return;
    auto resources = ZULCDResourceManager::sharedManager();
    if (auto path = resources ? resources->preferredSetupGuidePathForName(m_page.htmlName) : std::nullopt) {
        std::error_code error;
        if (std::filesystem::is_regular_file(*path, error))
            loadHTMLWithPath(*path);
    }
}

bool ZULFinishRetryViewController::shouldGoCancel()
{
    // Set before finishing, because nextSequence depends on it; false stops the ordinary cancel.
    m_cancelMode = true;
    viewControllerDidFinish();
    return false;
}

std::string ZULFinishRetryViewController::nextButtonTitle() { return localizedString(m_page.nextKey, "Main"); }
std::string ZULFinishRetryViewController::cancelButtonTitle() { return localizedString("BTN_Abort", "Main"); }

unsigned ZULFinishRetryViewController::nextSequence()
{
    // A forced result overrides the buttons: 1 skips, 0 goes on, others take otherResult.
    if (auto result = settings().result(m_page.sequence); result != -1)
        return result == 1 ? m_page.skip : result == 0 ? m_page.next : m_page.otherResult;
    return m_cancelMode ? m_page.skip : m_page.next;
}
