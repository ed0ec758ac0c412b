// The control container: wrapping a view tree, finding controls, refreshing them and binding related
// controls to each other.
#include "CalderinTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2ConformButtonStateMatrix.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2DataArray.h>
#include <calderin/CDRXV2ImageView.h>
#include <calderin/CDRXV2MessageTextField.h>
#include <calderin/CDRXV2SegmentedControl.h>
#include <calderin/CDRXV2Slider.h>
#include <calderin/CDRXV2Stepper.h>
#include <calderin/CDRXV2SystemIconImageView.h>
#include <calderin/CDRXV2TabView.h>

#include <platform/core/File.h>
#include <platform/ui/ImageView.h>
#include <platform/ui/TabView.h>
#include <platform/ui/TabViewItem.h>

#include <map>

using namespace calderin_test;

namespace {

// A control that keeps the records it was refreshed with.
class RecordingControl : public CDRXV2Control {
public:
    OSStatus updateControlData(SNSUpdateControlInfo& info) override
    {
        // The record is stored before the status is returned, so a refresh that reports failure is
        // counted as well.
        m_refreshes.push_back(info);
        return m_status;
    }
    std::vector<SNSUpdateControlInfo> m_refreshes;
    // The answer to each refresh; a test sets it to -50 to play a control that fails.
    OSStatus m_status = kDRXNoErr;
};

// A controller whose controls are chosen by the views' identifiers; other views get the class rule.
class IdentifierTableController : public CDRXV2PDEViewController {
public:
    // Class names by view identifier. An entry must be there before createControls() walks the
    // tree, which is when the names are asked for; tree() fills it while building.
    std::map<std::string, std::string> m_classes;

    OSStatus getControlCreationData(platform::ui::View* view, SNSControlCreationData& record) override
    {
        // A null view is sent the same way as an unlisted one, to the base class.
        auto found = view ? m_classes.find(view->identifier()) : m_classes.end();
        if (found == m_classes.end())
            return CDRXV2PDEViewController::getControlCreationData(view, record);
        // Only the class name is written; the other fields of the record stay as the caller
        // prepared them.
        record.mControlClassNameP = found->second;
        return kDRXNoErr;
    }
};

std::shared_ptr<platform::ui::View> viewWith(const char* identifier, int tag)
{
    auto view = std::make_shared<platform::ui::View>();
    view->setIdentifier(identifier);
    view->setTag(tag);
    return view;
}

// Each test runs on a fresh fixture object and so on its own controller, container and class map.
// The usual order is tree(), createControls(), then lookups by view with recording() or by pane ID
// with control<T>().
class ControlContainer : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerPaneTestClasses();
        // Without this registration the name would fall back to the plain view wrapper, as the
        // unknown-class test shows, and recording() would answer null.
        CDRXV2Control::registerControlClass(
            "RecordingControl", "CDRXV2Control", [] { return platform::makeRef<RecordingControl>(); });
        // Initialised without a pane, so there is no plug-in bundle behind the container;
        // SystemIconsNeedAFourCharacterType counts on that when it expects an image file to be
        // refused.
        ASSERT_EQ(m_controller->onInitialize(nullptr), 0);
    }

    CDRXV2ControlContainer& container() { return *m_controller->getControlContainer(); }
    // Searches by view, so it also reaches controls that have no usable pane ID: untagged ones and
    // duplicates. Null means either that the view has no control or that its wrapper is of another
    // class.
    RecordingControl* recording(const platform::ui::View* view)
    {
        platform::Ref<CDRXV2Control> control;
        return container().findControlByView(view, control) ? dynamic_cast<RecordingControl*>(control.get()) : nullptr;
    }
    // Searches by pane ID and checks the type, so null stands for a missing ID as well as for a
    // wrapper of another class. The raw pointer relies on the container keeping the control after
    // the local reference is gone.
    template <class T> T* control(std::int32_t paneID)
    {
        platform::Ref<CDRXV2Control> found;
        return container().findControl(paneID, found) ? dynamic_cast<T*>(found.get()) : nullptr;
    }
    // A tree of views of the given identifiers and tags below one untagged top view.
    std::shared_ptr<platform::ui::View> tree(std::initializer_list<std::tuple<const char*, int, const char*>> views)
    {
        // The top view gets no entry in the class map and is wrapped by the base class's rule. It
        // still counts as a control, which matters when comparing controlCount().
        auto top = viewWith("top", 0);
        for (const auto& [identifier, tag, className] : views) {
            // A tab view's wrapper drives tab views only.
            if (std::string_view(className) == "CDRXV2TabView") {
                auto tabs = std::make_shared<platform::ui::TabView>();
                tabs->setIdentifier(identifier);
                tabs->setTag(tag);
                top->addSubview(tabs);
            } else {
                top->addSubview(viewWith(identifier, tag));
            }
            // The identifier is the key, so two views of one tree need different identifiers to
            // get different classes. The views keep the order of the list, and tests reach them as
            // subviews()[0], [1] and so on.
            m_controller->m_classes[identifier] = className;
        }
        return top;
    }

    platform::Ref<IdentifierTableController> m_controller = platform::makeRef<IdentifierTableController>();
};

// The tags 0 and -3 both mean untagged: only a positive tag becomes a pane ID.
TEST_F(ControlContainer, UntaggedViewsAreFoundByViewOnlyAndLeftOutOfBulkRefreshes)
{
    auto top = tree({ { "a", 0, "RecordingControl" }, { "b", -3, "RecordingControl" }, { "c", 7, "RecordingControl" } });
    ASSERT_EQ(container().createControls(top, nullptr), 0);
    // Three listed views and the top view make four controls, yet only the tag 7 gives a pane ID.
    EXPECT_EQ(container().controlCount(), 4u);
    EXPECT_EQ(container().gerControlPaneIDs().size(), 1u);
    platform::Ref<CDRXV2Control> found;
    // Fails although both the top view and "a" carry the tag 0.
    EXPECT_FALSE(container().findControl(0, found));
    EXPECT_FALSE(container().findControl(-3, found));

    // The bulk refresh goes by pane ID, so of the four controls only number 7 gets a record; the 5
    // passed here arrives as its reason.
    ASSERT_EQ(container().updateControlsDataNSUpdateControlReason(5), 0);
    EXPECT_TRUE(recording(top->subviews()[0].get())->m_refreshes.empty());
    EXPECT_TRUE(recording(top->subviews()[1].get())->m_refreshes.empty());
    ASSERT_EQ(recording(top->subviews()[2].get())->m_refreshes.size(), 1u);
    EXPECT_EQ(recording(top->subviews()[2].get())->m_refreshes[0].mUpdateReason, 5);
}

TEST_F(ControlContainer, ADuplicatePaneIDIsRegisteredByViewOnlyAndTheWalkGoesOn)
{
    auto top = tree({ { "a", 9, "RecordingControl" }, { "b", 9, "RecordingControl" }, { "c", 11, "RecordingControl" } });
    // The repeated 9 is not reported as an error: the call answers 0 and "c" after it is still
    // wrapped.
    EXPECT_EQ(container().createControls(top, nullptr), 0);
    ASSERT_NE(recording(top->subviews()[1].get()), nullptr) << "found by its view";
    EXPECT_NE(recording(top->subviews()[2].get()), nullptr) << "the walk went on";
    EXPECT_EQ(control<RecordingControl>(9), recording(top->subviews()[0].get())) << "the first keeps the pane ID";
    // The refresh visits pane ID 9 once, through the first view, so the second one receives
    // nothing.
    ASSERT_EQ(container().updateControlsDataNSUpdateControlReason(1), 0);
    EXPECT_TRUE(recording(top->subviews()[1].get())->m_refreshes.empty()) << "not in the pane-wide refresh";
}

TEST_F(ControlContainer, AnUnknownClassNameFallsBackToTheViewClassRule)
{
    auto top = tree({ { "a", 4, "NoSuchControl" }, { "b", 5, "RecordingControl" } });
    EXPECT_EQ(container().createControls(top, nullptr), 0);
    ASSERT_NE(control<CDRXV2Control>(4), nullptr);
    // Control 4 still exists under its pane ID, only with the wrapper that the rule for its view's
    // class gives, so code that looks it up by ID keeps working.
    EXPECT_EQ(control<CDRXV2Control>(4)->getControlClassName(), "CDRXV2View");
    EXPECT_NE(control<RecordingControl>(5), nullptr) << "the other views are built";
}

// Unlike an unknown class name, the trouble here is the view: these wrappers need a popup or tab
// view and get a plain one. The outcome is the same, a plain wrapper under the same pane ID.
TEST_F(ControlContainer, AWrapperForAViewOfAnotherKindFallsBackToThePlainViewAndTheRestIsBuilt)
{
    // Plain views where the tag rows name popups and a moving tab view.
    auto top = tree({ { "a", 4, "CDRXV2PopupButton" }, { "b", 5, "CDRXV2SubMenuPopupButton" },
        { "c", 6, "CDRXV2MoveTabView" }, { "d", 7, "RecordingControl" } });
    EXPECT_EQ(container().createControls(top, nullptr), 0);
    for (int paneID : { 4, 5, 6 }) {
        SCOPED_TRACE(paneID);
        ASSERT_NE(control<CDRXV2Control>(paneID), nullptr);
        EXPECT_EQ(control<CDRXV2Control>(paneID)->getControlClassName(), "CDRXV2View");
        // The creation record names the wrapper really used, not the one the tag row asked for, so
        // the record and the control agree.
        EXPECT_EQ(control<CDRXV2Control>(paneID)->getCreationData().mControlClassNameP, "CDRXV2View");
    }
    EXPECT_NE(control<RecordingControl>(7), nullptr) << "the other views are built";
}

TEST_F(ControlContainer, FindingByClassAcceptsSubclassesOnly)
{
    auto top = tree({ { "edit", 1, "CDRXV2EditTextField" }, { "slider", 2, "CDRXV2Slider" } });
    ASSERT_EQ(container().createControls(top, nullptr), 0);
    platform::Ref<CDRXV2Control> found;
    // An edit text field is accepted where a text field is asked for, being a subclass.
    EXPECT_TRUE(container().findControlWithKindOfClass(1, "CDRXV2TextField", found));
    EXPECT_TRUE(found);
    // Filled beforehand, so that the failed search has something to empty; a caller never goes on
    // with a control left from an earlier search.
    found = platform::makeRef<CDRXV2Control>();
    EXPECT_FALSE(container().findControlWithKindOfClass(2, "CDRXV2TextField", found));
    EXPECT_FALSE(found) << "the out control is emptied";
    // The pane ID 3 does not exist, so the search fails even for the base class of the wrappers.
    EXPECT_FALSE(container().findControlWithKindOfClass(3, "CDRXV2Control", found));
}

TEST_F(ControlContainer, RefreshRecordsDefaultToTheContainerAsSender)
{
    auto top = tree({ { "a", 1, "RecordingControl" }, { "b", 2, "RecordingControl" } });
    ASSERT_EQ(container().createControls(top, nullptr), 0);
    auto* first = recording(top->subviews()[0].get());
    auto* second = recording(top->subviews()[1].get());
    // The first control fails on purpose; the second shows whether the walk goes on after it.
    first->m_status = -50;

    // With both arguments null the refresh reaches both controls, with reason 1 and the container
    // as sender.
    ASSERT_EQ(container().updateControlsDataPaneIDArray(nullptr, nullptr), 0) << "a control's failure stops nothing";
    for (auto* control : { first, second }) {
        ASSERT_EQ(control->m_refreshes.size(), 1u);
        EXPECT_EQ(control->m_refreshes[0].mUpdateReason, 1);
        EXPECT_EQ(control->m_refreshes[0].mSenderP, &container());
    }

    // Here changed data is required: with neither a record nor an array the call is refused before
    // any control is reached, so the count stays at 1.
    EXPECT_EQ(container().updateControlsDataByDataChanged(nullptr, nullptr), -50);
    EXPECT_EQ(first->m_refreshes.size(), 1u) << "nothing refreshed without changed data";
    auto changed = platform::makeRef<CDRXV2DataArray>();
    auto sender = platform::makeRef<CDRXV2Control>();
    // A full record: its own sender and data array must arrive unchanged, in place of the
    // container's defaults. The references above keep both objects alive while the record names
    // them.
    const SNSUpdateControlInfo withData { sender.get(), 3, changed.get() };
    EXPECT_EQ(container().updateControlsDataByDataChanged(&withData, nullptr), 0);
    EXPECT_EQ(second->m_refreshes.back().mSenderP, sender.get());
    EXPECT_EQ(second->m_refreshes.back().mDataArrayP, changed.get());
    // The array alone is enough; the container then supplies reason 3 itself. Both calls answer 0
    // although the first control still returns -50.
    EXPECT_EQ(container().updateControlsDataByDataChanged(nullptr, changed.get()), 0);
    EXPECT_EQ(second->m_refreshes.back().mUpdateReason, 3);

    EXPECT_EQ(container().updateControlsDataControl(4, second), 0);
    EXPECT_EQ(second->m_refreshes.back().mUpdateReason, 4);
    EXPECT_EQ(second->m_refreshes.back().mSenderP, &container());
    EXPECT_EQ(container().updateControlsDataControl(4, first), -50) << "one control's own status is the answer";
}

TEST_F(ControlContainer, BindingsLinkControlsOfTheRightClassesOnly)
{
    // Each pane ID stands for one wrapper class, and the calls below use the numbers alone.
    // Inserting a row means checking them all, including 99, which must stay unused.
    auto top = tree({ { "text", 1, "CDRXV2EditTextField" }, { "slider", 2, "CDRXV2Slider" },
        { "stepper", 3, "CDRXV2Stepper" }, { "image", 4, "CDRXV2ImageView" }, { "message", 5, "CDRXV2MessageTextField" },
        { "segments", 6, "CDRXV2SegmentedControl" }, { "tabs", 7, "CDRXV2TabView" }, { "button", 8, "CDRXV2Button" },
        { "matrix", 9, "CDRXV2ConformButtonStateMatrix" }, { "icon", 10, "CDRXV2SystemIconImageView" } });
    ASSERT_EQ(container().createControls(top, nullptr), 0);

    // The text field comes first and the slider second, but the link is kept by the slider, which
    // points back to the text field. The stepper below works the same way.
    EXPECT_EQ(container().linkEditTextToSliderBar(1, 2), 0);
    EXPECT_EQ(control<CDRXV2Slider>(2)->getLinkTextField(), control<CDRXV2TextField>(1));
    EXPECT_EQ(container().linkEditTextToLittleArrows(1, 3), 0);
    EXPECT_EQ(control<CDRXV2Stepper>(3)->getLinkTextField(), control<CDRXV2TextField>(1));
    EXPECT_EQ(container().linkImageViewToMessageTextField(4, 5), 0);
    EXPECT_EQ(control<CDRXV2MessageTextField>(5)->getLinkImageView(), control<CDRXV2ImageView>(4));
    EXPECT_EQ(container().attachSegmentedControlToTabView(6, 7), 0);
    EXPECT_EQ(control<CDRXV2SegmentedControl>(6)->getAttachedTabView(), control<CDRXV2TabView>(7));
    // The matrix is named first, then the button whose state it follows, then the type, which is
    // stored with the link.
    EXPECT_EQ(container().setSubConformButtonStateMatrixConformButtonStateControl(9, 8, 2), 0);
    EXPECT_EQ(control<CDRXV2ConformButtonStateMatrix>(9)->getConformButtonStateControl(), control<CDRXV2Button>(8));
    EXPECT_EQ(control<CDRXV2ConformButtonStateMatrix>(9)->getConformButtonStateType(), 2u);
    // A message text field passes as a text field here, so the setting is not limited to the plain
    // class.
    EXPECT_EQ(container().setChangeTextColorConformControlEnableStateTextField(5, true), 0);
    EXPECT_TRUE(control<CDRXV2TextField>(5)->isChangeTextColorConformControlEnableState());

    struct Refused {
        const char* name;
        OSStatus status;
    };
    // The refused calls run while this array is being initialised, in the order of the rows; the
    // loop below only compares the statuses they left.
    const Refused refused[] = {
        { "slider as text field", container().linkEditTextToSliderBar(2, 2) },
        { "stepper as slider", container().linkEditTextToSliderBar(1, 3) },
        { "missing stepper", container().linkEditTextToLittleArrows(1, 99) },
        { "text field as message", container().linkImageViewToMessageTextField(4, 1) },
        { "button as tab view", container().attachSegmentedControlToTabView(6, 8) },
        { "matrix without its button", container().setSubConformButtonStateMatrixConformButtonStateControl(9, 1, 3) },
        { "plain image as icon", container().setSubSystemIconImageViewControlIcon(4, drxOSType("caut")) },
        { "button as text field", container().setChangeTextColorConformControlEnableStateTextField(8, false) },
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.status, -50);
    }
    // The row with stepper 99 left the good link on stepper 3 alone, and the matrix kept type 2
    // although the refused call passed 3: the controls are checked before anything is stored.
    EXPECT_EQ(control<CDRXV2Stepper>(3)->getLinkTextField(), control<CDRXV2TextField>(1));
    EXPECT_EQ(control<CDRXV2ConformButtonStateMatrix>(9)->getConformButtonStateType(), 2u) << "nothing changed";
}

TEST_F(ControlContainer, ListBindingsGoOnAfterAFailedEntry)
{
    auto top = tree({ { "text", 1, "CDRXV2TextField" }, { "slider", 2, "CDRXV2Slider" }, { "other", 3, "CDRXV2TextField" },
        { "slider2", 4, "CDRXV2Slider" } });
    ASSERT_EQ(container().createControls(top, nullptr), 0);
    // The first pair fails because there is no pane ID 99; the second is valid. The call answers
    // -50 and still links slider 4 to text field 3, so a failing status does not mean that nothing
    // was bound.
    const SNSPaneIDAndNSPaneIDPair pairs[] = { { 1, 99 }, { 3, 4 } };
    EXPECT_EQ(container().linkEditTextToSliderBarCount(pairs, 2), -50);
    EXPECT_EQ(control<CDRXV2Slider>(4)->getLinkTextField(), control<CDRXV2TextField>(3));

    // Number 2 is a slider, so the text colour setting fails on it in the middle of the list while
    // 1 and 3 before and after it are set.
    const std::int32_t paneIDs[] = { 1, 2, 3 };
    EXPECT_EQ(container().setChangeTextColorConformControlEnableStateTextFieldCountState(paneIDs, 3, true), -50);
    EXPECT_TRUE(control<CDRXV2TextField>(1)->isChangeTextColorConformControlEnableState());
    EXPECT_TRUE(control<CDRXV2TextField>(3)->isChangeTextColorConformControlEnableState());

    // The same list succeeds here, since a state word can be set on a control of any class, the
    // slider included.
    EXPECT_EQ(container().setSubControlDataIDInfoControlStateWithPaneIDs(paneIDs, 3, 1, kDRXControlStateHide), 0);
    for (std::int32_t paneID : paneIDs)
        EXPECT_EQ(control<CDRXV2Control>(paneID)->getControlDataIDInfo()->getDataIDInfoControlState(1),
            kDRXControlStateHide);

    // A count of 0 does nothing, even without a list.
    EXPECT_EQ(container().linkEditTextToSliderBarCount(nullptr, 0), 0);
    EXPECT_EQ(container().linkEditTextToLittleArrowsCount(nullptr, 0), 0);
    EXPECT_EQ(container().setSubImageViewControlImageCount(nullptr, 0), 0);
    EXPECT_EQ(container().setSubControlDataIDInfoControlStateWithPaneIDs(nullptr, 0, 0, 0), 0);
    EXPECT_EQ(container().setChangeTextColorConformControlEnableStateTextFieldCountState(nullptr, 0, false), 0);
    // A null list with a count of 1 is refused instead of being read.
    EXPECT_EQ(container().linkEditTextToSliderBarCount(nullptr, 1), -50);
}

TEST_F(ControlContainer, ASettingCodeAndStateWordsBindToAnyControl)
{
    auto top = tree({ { "a", 1, "RecordingControl" } });
    ASSERT_EQ(container().createControls(top, nullptr), 0);
    EXPECT_EQ(container().setSubControlDataID(1, drxDataID("Qual")), 0);
    EXPECT_EQ(control<CDRXV2Control>(1)->getDataID(), drxDataID("Qual"));
    // State words are bits that can be combined, and 3 is the highest type that is accepted: type
    // 4 in the next call fails and still reads as 0 afterwards.
    EXPECT_EQ(container().setSubControlDataIDInfoControlState(1, 3, kDRXControlStateShow | kDRXControlStateEnable), 0);
    EXPECT_EQ(container().setSubControlDataIDInfoControlState(1, 4, kDRXControlStateHide), -50);
    auto* info = control<CDRXV2Control>(1)->getControlDataIDInfo();
    EXPECT_EQ(info->getDataIDInfoControlState(3), kDRXControlStateShow | kDRXControlStateEnable);
    EXPECT_EQ(info->getDataIDInfoControlState(4), 0u) << "a type beyond 3 changes nothing";
    // No control has pane ID 2, so there is nothing to give the code to and the call fails.
    EXPECT_EQ(container().setSubControlDataID(2, drxDataID("Qual")), -50);
}

TEST_F(ControlContainer, SystemIconsNeedAFourCharacterType)
{
    auto top = std::make_shared<platform::ui::View>();
    // Built by hand, because tree() would put a plain view here and the test needs a real image
    // view to read the picture back from.
    auto icon = std::make_shared<platform::ui::ImageView>();
    icon->setIdentifier("icon");
    icon->setTag(10);
    top->addSubview(icon);
    // The class entry that tree() would otherwise have made; it has to be there before
    // createControls().
    m_controller->m_classes["icon"] = "CDRXV2SystemIconImageView";
    ASSERT_EQ(container().createControls(top, nullptr), 0);
    EXPECT_EQ(container().setSubSystemIconImageViewControlIcon(10, drxOSType("caut")), 0);
    ASSERT_TRUE(icon->image());
    EXPECT_EQ(icon->image()->describe(), "caut 16x16");
    EXPECT_EQ(icon->image()->representations().size(), 2u) << "the system's caution icon";
    // A type of 0 is no four-character code and is refused.
    EXPECT_EQ(container().setSubSystemIconImageViewControlIcon(10, 0), -50);
    EXPECT_EQ(container().setSubImageViewControlImage(10, "Nup_2.png"), -50) << "no plug-in bundle without a pane";
}

TEST_F(ControlContainer, AnImageOfThePlugInsResourcesIsShownByFileName)
{
    DriverSandbox sandbox;
    // The locals are destroyed in reverse order: the pane system declared further down goes first,
    // while the model data and the sandbox it was opened on still exist.
    ScopedModelData model(standardModelData());
    // The header of a 2x3 PNG is all the view kit reads.
    const std::string png = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x02\0\0\0\x03\x08\x06\0\0\0", 29)
        + std::string(4, '\0');
    auto layout = platform::File::read(std::string(SUITE_SOURCE_DIR) + "/print-dialog/tests/data/PaneWithImage.layout", 1 << 20);
    // The layout is dereferenced in the next statement, so a file that could not be read must end
    // the test here.
    ASSERT_TRUE(layout.hasValue());
    // The bundle is written before the pane system is made, because the panel's view is loaded
    // from it. Nup_3.png and Missing.png are left out on purpose for the failing calls below.
    sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", *layout }, { "Nup_2.png", png } });
    PaneSystem system;
    // The view is kept in a local because `pane` is only a raw pointer to the same object.
    auto view = system.panel(0)->panelView();
    auto* pane = dynamic_cast<CDRXV2PDEView*>(view.get());
    ASSERT_NE(pane, nullptr);
    auto* paneContainer = pane->getPDEViewController()->getControlContainer();
    EXPECT_EQ(paneContainer->setSubImageViewControlImage(40, "Nup_2.png"), 0);
    auto* picture = dynamic_cast<platform::ui::ImageView*>(pane->findView("picture"));
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->image());
    // The width 2 comes from the header built above, which shows that the picture was read from
    // the file.
    EXPECT_EQ(picture->image()->size().width, 2);
    EXPECT_EQ(paneContainer->setSubImageViewControlImage(40, "Nup_3.png"), -50);
    // The same pane ID twice, the missing file first: the one failure is enough for the whole call
    // to answer -50, although the second file exists.
    const SNSPaneIDAndNSStringPair pairs[] = { { 40, "Missing.png" }, { 40, "Nup_2.png" } };
    EXPECT_EQ(paneContainer->setSubImageViewControlImageCount(pairs, 2), -50);
    // The container of a pane opened by the system answers with that system and with its panel's
    // plug-in type.
    EXPECT_EQ(paneContainer->getPDESystem(), system.get());
    EXPECT_EQ(paneContainer->getMachinePluginType(), system.panel(0)->getMachinePluginType());
}

} // namespace
