// Pane view controllers: the class rule for untagged views, child controllers and clicks.
#include "CalderinTestSupport.h"
#include "PaneTestClasses.h"

#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2DataArray.h>

#include <platform/ui/Button.h>
#include <platform/ui/Slider.h>
#include <platform/ui/TabView.h>
#include <platform/ui/TabViewItem.h>

using namespace calderin_test;

namespace {

// A child of the pane's controller: its own control for tag 12 only.
class ChildController : public CDRXV2PDEViewController {
public:
    // The override ignores the view and judges by tag alone. The pane built below also holds a
    // button tagged 10, which this controller refuses, and the child's walk over that tree is
    // still expected to return 0.
    OSStatus getControlCreationDataByTagID(
        platform::ui::View*, std::int32_t tag, SNSControlCreationData& record) override
    {
        if (tag != 12)
            return kDRXParamErr;
        record.mControlClassNameP = "TestControl";
        return kDRXNoErr;
    }
};

// Builds the view tree without initialising it, so each test decides when onInitialize creates the
// parent's controls.
std::shared_ptr<TestPaneView> paneWithControls()
{
    auto pane = std::make_shared<TestPaneView>();
    auto source = std::make_shared<platform::ui::Button>();
    source->setTag(10);
    auto other = std::make_shared<platform::ui::Slider>();
    other->setTag(12);
    pane->addSubview(source);
    pane->addSubview(other);
    return pane;
}

class ViewController : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registration has to come before a pane is initialised, because controls are made from
        // class names such as "TestControl". The log is shared by the tests, so it is emptied here
        // to keep one test's updates out of the next.
        registerPaneTestClasses();
        paneLog().clear();
    }
};

TEST_F(ViewController, AChildHasItsOwnContainerOverTheParentsViewAndItsClicksReachTheParent)
{
    auto pane = paneWithControls();
    ASSERT_EQ(pane->onInitialize(nullptr), 0);
    auto* parent = pane->getPDEViewController();
    auto child = platform::makeRef<ChildController>();
    ASSERT_EQ(parent->addChildPDEViewController(child), 0);
    // The child walks the same pane that the parent has already wrapped, so the slider with tag 12
    // ends up with one control in each container.
    ASSERT_EQ(child->onCreateControlContainerControls(pane, nullptr, nullptr), 0);
    EXPECT_EQ(child->getPDEView(), pane.get());
    EXPECT_NE(child->getControlContainer(), parent->getControlContainer());
    EXPECT_EQ(parent->getChildPDEViewControllerAt(0), child.get());
    EXPECT_EQ(parent->getChildPDEViewControllerAt(1), nullptr);
    EXPECT_EQ(parent->getEventHandler(), parent);

    platform::Ref<CDRXV2Control> childControl;
    ASSERT_TRUE(child->getControlContainer()->findControl(12, childControl));
    EXPECT_EQ(childControl->getEventHandler(), parent) << "a child's clicks are handled by its parent";

    auto changed = platform::makeRef<CDRXV2DataArray>();
    changed->addData(drxDataID("PSrc"), 1);
    ASSERT_EQ(childControl->getEventHandler()->onControlClicked(childControl.get(), changed.get()), 0);
    // The slider is refreshed twice, once for the parent's control and once for the child's, while
    // the button appears once because the child refused tag 10. Nothing comes before these lines,
    // so initialising the pane logs no update.
    EXPECT_EQ(
        paneLog(), (std::vector<std::string> { "update 10 reason 3", "update 12 reason 3", "update 12 reason 3" }));
}

TEST_F(ViewController, AClickWithoutChangedSettingsRefreshesNothing)
{
    auto pane = paneWithControls();
    ASSERT_EQ(pane->onInitialize(nullptr), 0);
    // With neither a control nor a list of changed data the click is answered with -50, and the
    // log must still be empty afterwards.
    EXPECT_EQ(pane->getPDEViewController()->onControlClicked(nullptr, nullptr), -50);
    EXPECT_TRUE(paneLog().empty());
}

TEST_F(ViewController, TheViewsOfEveryTabItemGetControlsAndAViewTreeIsWrappedOnce)
{
    auto pane = std::make_shared<TestPaneView>();
    auto tabs = std::make_shared<platform::ui::TabView>();
    for (int tag : { 31, 32 }) {
        auto item = std::make_shared<platform::ui::TabViewItem>();
        auto content = std::make_shared<platform::ui::View>();
        auto button = std::make_shared<platform::ui::Button>();
        button->setTag(tag);
        content->addSubview(button);
        // The content hangs on the tab item through setView and is not added as a subview here, so
        // control 32 is found only if the container also looks into the items.
        item->setView(content);
        tabs->addItem(item);
    }
    pane->addSubview(tabs);
    ASSERT_EQ(pane->onInitialize(nullptr), 0);
    auto* controller = pane->getPDEViewController();
    auto* container = controller->getControlContainer();
    platform::Ref<CDRXV2Control> hidden;
    EXPECT_TRUE(container->findControl(32, hidden)) << "the item that is not shown is wrapped too";
    // The count is taken from the first pass, not written as a number, because untagged views may
    // get controls too. A second pass over the same tree must succeed and add none.
    const auto count = container->controlCount();
    ASSERT_EQ(container->createControls(pane, nullptr), 0);
    EXPECT_EQ(container->controlCount(), count);
}

} // namespace
