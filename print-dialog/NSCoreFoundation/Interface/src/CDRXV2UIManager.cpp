#include <calderin/CDRXV2UIManager.h>

#include <calderin/CDRXV2CocoaPDESystem.h>
#include <calderin/CDRXV2ColorControlOptionFlatMenu.h>
#include <calderin/CDRXV2OutputSizeSettingPopupButton.h>
#include <calderin/CDRXV2ColorManagementPanelObject.h>
#include <calderin/CDRXV2DoubleSidePrintPanelObject.h>
#include <calderin/CDRXV2ExpandMarginPanelObject.h>
#include <calderin/CDRXV2ExtensionSettingPanelObject.h>
#include <calderin/CDRXV2LFPV2_ExtensionSettingPanelObject.h>
#include <calderin/CDRXV2LFPV2_PageLayoutOptionPanelObject.h>
#include <calderin/CDRXV2LFPV2_PrintSettingPanelObject.h>
#include <calderin/CDRXV2MediaGroupingMenu.h>
#include <calderin/CDRXV2Menu.h>
#include <calderin/CDRXV2OutputBinPanelObject.h>
#include <calderin/CDRXV2PageLayoutOptionPanelObject.h>
#include <calderin/CDRXV2PaperConfigurationPanelObject.h>
#include <calderin/CDRXV2PrintSettingPanelObject.h>
#include <calderin/CDRXV2PurposeGroupingMenu.h>
#include <calderin/CDRXV2RollPaperOptionPanelObject.h>

#include <new>
#include <string_view>

namespace {

using PanelFactory = CDRXV2PDEPanelObject* (*)();

template <class T> CDRXV2PDEPanelObject* makePanel()
{
    return new (std::nothrow) T();
}

struct PaneClass {
    std::string_view identifier;
    PanelFactory factory;
};

constexpr PaneClass paneTable[] = {
    { "NVIJ_Pane_PrintSetting", makePanel<CDRXV2PrintSettingPanelObject> },
    { "NVIJ_Pane_ColorManagement", makePanel<CDRXV2ColorManagementPanelObject> },
    { "NVIJ_Pane_ExpandMargin", makePanel<CDRXV2ExpandMarginPanelObject> },
    { "NVIJ_Pane_ExtensionSetting", makePanel<CDRXV2ExtensionSettingPanelObject> },
    { "NVIJ_Pane_DoubleSidePrint", makePanel<CDRXV2DoubleSidePrintPanelObject> },
    { "NVIJ_Pane_PaperConfiguration", makePanel<CDRXV2PaperConfigurationPanelObject> },
    { "NVIJ_Pane_RollPaperOption", makePanel<CDRXV2RollPaperOptionPanelObject> },
    { "NVIJ_Pane_PageLayoutOption", makePanel<CDRXV2PageLayoutOptionPanelObject> },
    { "NVIJ_Pane_OutputBin", makePanel<CDRXV2OutputBinPanelObject> },
    { "NVIJ_Pane_LFPV2_PrintSetting", makePanel<CDRXV2LFPV2_PrintSettingPanelObject> },
    { "NVIJ_Pane_LFPV2_PageLayoutOption", makePanel<CDRXV2LFPV2_PageLayoutOptionPanelObject> },
    { "NVIJ_Pane_LFPV2_ExtensionSetting", makePanel<CDRXV2LFPV2_ExtensionSettingPanelObject> },
};

// The menu as the class its kind needs (-108 otherwise), built by that class's own operation.
template <class Menu> OSStatus buildAs(CDRXV2Menu* menu, OSStatus (Menu::*build)())
{
    return drxStatus([&] {
        auto* typed = dynamic_cast<Menu*>(menu);
        DRX_REQUIRE(typed, kDRXMemFullErr);
        DRX_CHECK((typed->*build)());
    });
}

} // namespace

OSStatus CDRXV2UIManager::initializeClass_CDRXUIManager()
{
    mPDESystemP = nullptr;
    mPDEPanelObjectDicP.clear();
    return kDRXNoErr;
}

OSStatus CDRXV2UIManager::cleanUpClass_CDRXUIManager()
{
    mPDEPanelObjectDicP.clear();
    return kDRXNoErr;
}

OSStatus CDRXV2UIManager::onInitialize(CDRXV2CocoaPDESystem* system)
{
    mPDESystemP = system;
    mPDEPanelObjectDicP.clear();
    return kDRXNoErr;
}

OSStatus CDRXV2UIManager::createNSPDEPanelObject(
    const platform::Value& paneEntry, platform::Ref<CDRXV2PDEPanelObject>& outPanel)
{
    return drxStatus([&] {
        const auto identifier = paneEntry.get("PaneIdentifier").toString();
        const auto title = paneEntry.get("Title").toString();
        const auto nibName = paneEntry.get("NibName").toString();
        PanelFactory factory = nullptr;
        for (const auto& pane : paneTable) {
            if (pane.identifier == identifier) {
                factory = pane.factory;
                break;
            }
        }
        DRX_REQUIRE(factory, kDRXParamErr);
        platform::Ref<CDRXV2PDEPanelObject> panel(factory(), platform::adoptRef);
        DRX_REQUIRE(panel, kDRXMemFullErr);
        DRX_CHECK(panel->onInitialize(mPDESystemP, identifier, title, nibName));
        DRX_CHECK(addPDEPanelObjectToDic(panel.get()));
        outPanel = std::move(panel);
    });
}

OSStatus CDRXV2UIManager::addPDEPanelObjectToDic(CDRXV2PDEPanelObject* panelObject)
{
    return drxStatus([&] {
        DRX_REQUIRE(panelObject, kDRXMemFullErr);
        mPDEPanelObjectDicP[panelObject->getPanelIdentifier()].insert(panelObject);
    });
}

OSStatus CDRXV2UIManager::removePDEPanelObjectFromDic(CDRXV2PDEPanelObject* panelObject)
{
    return drxStatus([&] {
        DRX_REQUIRE(panelObject, kDRXMemFullErr);
        auto found = mPDEPanelObjectDicP.find(panelObject->getPanelIdentifier());
        if (found != mPDEPanelObjectDicP.end() && found->second.erase(panelObject) && found->second.empty())
            mPDEPanelObjectDicP.erase(found);
    });
}

OSStatus CDRXV2UIManager::onDeallocNSPDEPanelObject(CDRXV2PDEPanelObject* panelObject)
{
    // Ending the system frees this manager too; it stays alive until this call has returned.
    platform::Ref<CDRXV2UIManager> keepAlive(this, platform::retainRef);
    return drxStatus([&] {
        DRX_REQUIRE(panelObject, kDRXMemFullErr);
        // A pane whose set-up failed was never registered; its end ends nothing.
        auto found = mPDEPanelObjectDicP.find(panelObject->getPanelIdentifier());
        const bool wasRegistered = found != mPDEPanelObjectDicP.end() && found->second.count(panelObject);
        DRX_CHECK(removePDEPanelObjectFromDic(panelObject));
        if (wasRegistered && !isPDEPanelObjectExist())
            DRX_CHECK(CDRXV2CocoaPDESystem::onDeallocAllNSPDEPanelObject(mPDESystemP));
    });
}

OSStatus CDRXV2UIManager::buildUIMenu(std::int32_t kind, CDRXV2Menu* menu)
{
    return drxStatus([&] {
        DRX_REQUIRE(menu, kDRXMemFullErr);
        DRX_CHECK(menu->removeAllMenuItems());
        switch (kind) {
        case 1:
            DRX_CHECK(buildMediaMenu(menu));
            break;
        case 2:
            DRX_CHECK(buildPaperSourceMenu(menu));
            break;
        case 3:
            DRX_CHECK(buildMediaGroupingMenu(menu));
            break;
        case 4:
            DRX_CHECK(buildPaperSizeMenu(menu));
            break;
        case 5:
            DRX_CHECK(buildRollPaperWidthMenu(menu));
            break;
        case 6:
            DRX_CHECK(buildManualPresetMenu(menu));
            break;
        case 7:
            DRX_CHECK(buildFeedSourceMenu(menu));
            break;
        case 8:
            DRX_CHECK(buildPurposeMenu(menu));
            break;
        case 9:
            DRX_CHECK(buildOutputSizeSettingMenu(menu));
            break;
        case 10:
            DRX_CHECK(buildPentrowExpantionMenu(menu));
            break;
        case 11:
            DRX_CHECK(buildColorControlOptionFlatMenu(menu));
            break;
        default:
            DRX_THROW(kDRXParamErr);
        }
    });
}

OSStatus CDRXV2UIManager::buildMediaMenu(CDRXV2Menu* menu)
{
    return buildAs(menu, &CDRXV2MediaMenu::buildMediaMenu);
}
OSStatus CDRXV2UIManager::buildPaperSourceMenu(CDRXV2Menu* menu)
{
    return buildAs(menu, &CDRXV2PaperSourceMenu::buildPaperSourceMenu);
}
OSStatus CDRXV2UIManager::buildMediaGroupingMenu(CDRXV2Menu* menu)
{
    return buildAs<CDRXV2MediaGroupingMenu>(menu, &CDRXV2MediaGroupingMenu::buildMediaMenu);
}
OSStatus CDRXV2UIManager::buildPaperSizeMenu(CDRXV2Menu* menu)
{
    return buildAs(menu, &CDRXV2PaperSizeMenu::buildPaperSizeMenu);
}
OSStatus CDRXV2UIManager::buildRollPaperWidthMenu(CDRXV2Menu* menu)
{
    return buildAs(menu, &CDRXV2RollPaperWidthMenu::buildRollPaperWidthMenu);
}
OSStatus CDRXV2UIManager::buildManualPresetMenu(CDRXV2Menu* menu)
{
    return buildAs(menu, &CDRXV2ManualPresetMenu::buildManualPresetMenu);
}
OSStatus CDRXV2UIManager::buildFeedSourceMenu(CDRXV2Menu* menu)
{
    return buildAs(menu, &CDRXV2FeedSourceMenu::buildFeedSourceMenu);
}
OSStatus CDRXV2UIManager::buildPurposeMenu(CDRXV2Menu* menu)
{
    return buildAs(menu, &CDRXV2PurposeGroupingMenu::buildPurposeMenu);
}
OSStatus CDRXV2UIManager::buildOutputSizeSettingMenu(CDRXV2Menu* menu)
{
    return buildAs(menu, &CDRXV2OutputSizeSettingMenu::buildOutputSizeSettingMenu);
}
OSStatus CDRXV2UIManager::buildPentrowExpantionMenu(CDRXV2Menu* menu)
{
    return buildAs(menu, &CDRXPentrowExpantionMenu::buildPentrowExpantionMenu);
}
OSStatus CDRXV2UIManager::buildColorControlOptionFlatMenu(CDRXV2Menu* menu)
{
    return buildAs(menu, &CDRXV2ColorControlOptionFlatMenu::buildColorControlOptionFlatMenu);
}
