// The pane view, controllers, dialog view and control of the pane tests, and the log they write.
#pragma once

#include <calderin/CDRXV2CocoaPDESystem.h>
#include <calderin/CDRXV2Control.h>
#include <calderin/CDRXV2PopupButton.h>
#include <calderin/CDRXV2UIManager.h>
#include <calderin/CDRXV2PDEDialogView.h>
#include <calderin/CDRXV2PDEDialogViewController.h>
#include <calderin/CDRXV2PDEPanelObject.h>
#include <calderin/CDRXV2PDEView.h>
#include <calderin/CDRXV2PDEViewController.h>

#include <platform/ui/Box.h>
#include <platform/ui/ClassRegistry.h>
#include <platform/ui/Window.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace calderin_test {

// What the test classes were asked to do, in order.
inline std::vector<std::string>& paneLog()
{
    // A static inside an inline function is one object for the whole program, so the classes here
    // and the tests in other sources share it. It keeps its lines until a test clears it.
    static std::vector<std::string> log;
    return log;
}

// A control that notes every refresh with its pane ID and the reason.
class TestControl : public CDRXV2Control {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override
    {
        // The line is written before the base class does its work, so a refresh is noted even if
        // the base class fails.
        paneLog().push_back("update " + std::to_string(getPaneID()) + " reason " + std::to_string(info.mUpdateReason));
        return CDRXV2Control::updateControlData(info);
    }
};

// The pane's controller: tag 10 and 12 are its own controls; a box titled "Special" gets pane ID 15.
class TestViewController : public CDRXV2PDEViewController {
public:
    OSStatus getControlCreationDataByTagID(
        platform::ui::View*, std::int32_t tag, SNSControlCreationData& record) override
    {
        // Other tags are refused before the record is touched, so only "source" and "field" in the
        // pane tests come out as this controller's TestControl.
        if (tag != 10 && tag != 12)
            return kDRXParamErr;
        // This must be the name under which registerPaneTestClasses() adds the control class.
        record.mControlClassNameP = "TestControl";
        record.mDataID = drxDataID("PSrc");
        return kDRXNoErr;
    }
    OSStatus getControlCreationDataByNSBoxClass(platform::ui::View* view, SNSControlCreationData& record) override
    {
        // The pane ID is filled in before the base class gets the record. A view that is not a box
        // gives a null cast and goes to the base class unchanged.
        if (auto* box = dynamic_cast<platform::ui::Box*>(view); box && box->title() == "Special")
            record.mPaneID = 15;
        return CDRXV2PDEViewController::getControlCreationDataByNSBoxClass(view, record);
    }
    OSStatus setDialogView(CDRXV2PDEDialogView* dialogView) override
    {
        // Only noted, without calling the base class. The receiver is written as the fixed word
        // "pane"; TestDialogController writes its dialog's identifier instead.
        paneLog().push_back("pane gets " + dialogView->identifier());
        return kDRXNoErr;
    }
    OSStatus setFloatWindowController(const std::shared_ptr<platform::ui::Window>& window) override
    {
        paneLog().push_back("float " + window->identifier());
        return kDRXNoErr;
    }
    OSStatus updateWithPrinterStatusReply() override
    {
        paneLog().push_back("status shown");
        return kDRXNoErr;
    }
};

class TestPaneView : public CDRXV2PDEView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out) override
    {
        // The view creates its own controller through this call, which is how the test controller
        // comes into a pane loaded from a layout.
        out = platform::makeRef<TestViewController>();
        return kDRXNoErr;
    }
};

class TestDialogController : public CDRXV2PDEDialogViewController {
public:
    OSStatus setDialogView(CDRXV2PDEDialogView* dialogView) override
    {
        // The receiver's name comes from the dialog view that this controller belongs to, giving
        // lines such as "first gets second".
        paneLog().push_back(getPDEView()->identifier() + " gets " + dialogView->identifier());
        return kDRXNoErr;
    }
};

class TestDialogView : public CDRXV2PDEDialogView {
public:
    std::uint32_t priorityID() const override { return m_priority; }
    bool isParentDialogView(const CDRXV2PDEDialogView* dialogView) const override
    {
        // Parents are matched by identifier, and a null dialog is never a parent.
        return dialogView && dialogView->identifier() == m_parent;
    }
    OSStatus onInitialize(CDRXV2PDEPanelObject* panelObject) override
    {
        // Noted before the base class runs, so whatever that set-up logs comes after this line.
        paneLog().push_back("initialize " + identifier());
        return CDRXV2PDEDialogView::onInitialize(panelObject);
    }
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out) override
    {
        out = platform::makeRef<TestDialogController>();
        return kDRXNoErr;
    }
    // This setter and the next are bound to layout properties in registerPaneTestClasses(), so a
    // layout file decides the order and the parent of its dialogs.
    void setPriority(std::uint32_t priority) { m_priority = priority; }
    void setParentIdentifier(std::string parent) { m_parent = std::move(parent); }

private:
    std::uint32_t m_priority = 0;
    std::string m_parent;
};

// A pane whose controller takes its tag table from the test: tag -> (wrapper class, setting code).
using TagTable = std::map<std::int32_t, std::pair<std::string, std::string>>;
inline TagTable& paneTagTable()
{
    // Shared by the whole program like the log: a table filled by one test stays until another
    // changes it, and it has to be filled before the pane that reads it is loaded.
    static TagTable table;
    return table;
}

// The record of a tag in the test's table; -50 for a tag outside it.
inline OSStatus creationDataFromTagTable(std::int32_t tag, SNSControlCreationData& record)
{
    // find() is used because operator[] would add an empty entry for every unknown tag and so make
    // it known.
    auto found = paneTagTable().find(tag);
    if (found == paneTagTable().end())
        return kDRXParamErr;
    record.mControlClassNameP = found->second.first;
    record.mDataID = UDRXV2DataTranslation::getDataIDFromString(found->second.second);
    return kDRXNoErr;
}

class TagTableViewController : public CDRXV2PDEViewController {
public:
    OSStatus getControlCreationDataByTagID(platform::ui::View*, std::int32_t tag, SNSControlCreationData& record) override
    {
        return creationDataFromTagTable(tag, record);
    }
};

class TagTablePaneView : public CDRXV2PDEView {
public:
    OSStatus createPDEViewController(platform::Ref<CDRXV2PDEViewController>& out) override
    {
        out = platform::makeRef<TagTableViewController>();
        return kDRXNoErr;
    }
};

// A popup whose menu is a setting menu of the kind, built by the UI manager when the popup is made.
template <class Menu, std::int32_t Kind, class Base = CDRXV2PopupButton> class BuiltMenuPopup : public Base {
public:
    OSStatus createControlMenuInstance(platform::Ref<CDRXV2ControlMenu>& outMenu) override
    {
        outMenu = platform::makeRef<Menu>();
        return kDRXNoErr;
    }
    bool isRemoveAllMenuItemsAtCreateFinish() const override { return true; }
    OSStatus onCreateFinish(const SNSControlCreationData& record) override
    {
        // The base class finishes first, then the menu is filled. Its status is returned as it is,
        // and a failed build shows only in m_built.
        const auto status = Base::onCreateFinish(record);
        m_built = rebuild();
        return status;
    }
    // The this-> is required: Base is a template parameter, so its members are not found by their
    // bare names.
    OSStatus rebuild() { return this->getPDESystem()->getNSUIManager()->buildUIMenu(Kind, this->getControlMenu()); }
    // Null when the control has no menu or one of another class.
    Menu* menu() const { return dynamic_cast<Menu*>(this->getControlMenu()); }
    // Starts as a failure, so a popup whose creation never finished can't pass for one with a
    // built menu.
    OSStatus m_built = kDRXParamErr;
};

// Called before each pane test, so it has to bear being repeated. The driver's layout classes go
// in first, and the test classes then name driver classes as their parents. The property names are
// those a layout uses. Instances of BuiltMenuPopup are not registered here.
inline void registerPaneTestClasses()
{
    CDRXV2PDEPanelObject::registerLayoutClasses();
    auto& registry = platform::ui::ClassRegistry::shared();
    registry.add<TestPaneView>("TestPaneView", "CDRXV2PDEView");
    registry.add<TagTablePaneView>("TagTablePaneView", "CDRXV2PDEView");
    registry.add<TestDialogView>("TestDialogView", "CDRXV2PDEDialogView")
        .property("priority", &TestDialogView::setPriority)
        .property("parentIdentifier", &TestDialogView::setParentIdentifier);
    CDRXV2Control::registerControlClass(
        "TestControl", "CDRXV2Control", [] { return platform::makeRef<TestControl>(); });
}

} // namespace calderin_test
