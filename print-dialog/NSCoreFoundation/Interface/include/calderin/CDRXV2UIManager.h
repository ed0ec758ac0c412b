// The factory of the panes: maps each pane identifier of the driver's pane list to its pane-object
// class, sets the pane up and keeps a registry of the identifiers of the live panes (never the panes,
// which the dialog owns) with the live panes of each identifier, so that the pane system ends with
// the last live pane and not while a pane of the same identifier still uses it. It also builds the custom
// pop-up menus of the controls by menu kind. Main thread only.
#pragma once

#include <calderin/CDRXV2Exception.h>
#include <calderin/CDRXV2SystemMemberAccess.h>

#include <platform/core/Object.h>
#include <platform/core/Value.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>

class CDRXV2Menu;
class CDRXV2PDEPanelObject;

class CDRXV2UIManager : public platform::Object, public CDRXV2SystemMemberAccess {
public:
    CDRXV2UIManager() { initializeClass_CDRXUIManager(); }
    ~CDRXV2UIManager() override { cleanUpClass_CDRXUIManager(); }

    // EventHandlerMethod
    OSStatus onInitialize(CDRXV2CocoaPDESystem* system);
    // Called by every pane object as it ends; after the last one the system is ended.
    OSStatus onDeallocNSPDEPanelObject(CDRXV2PDEPanelObject* panelObject);

    // NSPDEPanelMethod: a pane object for an entry {"PaneIdentifier", "Title", "NibName"} of the pane
    // list; -50 for an identifier that is not in the pane table.
    OSStatus createNSPDEPanelObject(const platform::Value& paneEntry, platform::Ref<CDRXV2PDEPanelObject>& outPanel);

    // NSPDEPanelObjectDicMethod
    OSStatus addPDEPanelObjectToDic(CDRXV2PDEPanelObject* panelObject);
    OSStatus removePDEPanelObjectFromDic(CDRXV2PDEPanelObject* panelObject);
    bool isPDEPanelObjectExist() const { return !mPDEPanelObjectDicP.empty(); }

    // UIMethod: empties the menu, then fills it by kind (1 to 11); another kind fails with -50.
    OSStatus buildUIMenu(std::int32_t kind, CDRXV2Menu* menu);
    OSStatus buildMediaMenu(CDRXV2Menu* menu);
    OSStatus buildPaperSourceMenu(CDRXV2Menu* menu);
    OSStatus buildMediaGroupingMenu(CDRXV2Menu* menu);
    OSStatus buildPaperSizeMenu(CDRXV2Menu* menu);
    OSStatus buildRollPaperWidthMenu(CDRXV2Menu* menu);
    OSStatus buildManualPresetMenu(CDRXV2Menu* menu);
    OSStatus buildFeedSourceMenu(CDRXV2Menu* menu);
    OSStatus buildPurposeMenu(CDRXV2Menu* menu);
    OSStatus buildOutputSizeSettingMenu(CDRXV2Menu* menu);
    OSStatus buildPentrowExpantionMenu(CDRXV2Menu* menu);
    OSStatus buildColorControlOptionFlatMenu(CDRXV2Menu* menu);

protected:
    OSStatus initializeClass_CDRXUIManager();
    OSStatus cleanUpClass_CDRXUIManager();

private:
    // Identifier -> the live panes registered with it (compared, never used).
    std::map<std::string, std::set<const CDRXV2PDEPanelObject*>> mPDEPanelObjectDicP;
};
