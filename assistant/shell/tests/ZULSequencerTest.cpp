// The main area and the sequencer: the first page, inner pages, Skip, pages that pass themselves or that
// the test-mode settings pass, the Back stack, and the sequence table.
#include <testing/assistant/ShellUITestSupport.h>

#include <torvane/ZULInitialViewController.h>
#include <torvane/ZULMainAreaViewController.h>

#include <platform/core/PropertyList.h>
#include <platform/core/SystemRoot.h>
#include <platform/ui/LayoutCheck.h>

#include <map>

namespace {

using shelltest::ShellUITest;

// A small page in place of the later parts' pages: it names its successor, may have inner pages, and
// may pass itself.
class TestPage : public ZULBaseViewController {
public:
    // The defaults describe a visible page with a single inner page that allows Back. The tests
    // name just the members they change, and such named initializers must follow the order of
    // declaration.
    struct Setup {
        unsigned next = 0;
        unsigned innerPages = 1;
        bool skipView = false;
        bool canGoPrevious = true;
    };
    // Static, because the sequencer makes the pages through factories that take no arguments: a
    // page looks up its own entry by its sequence number. SetUp must clear all three containers,
    // or one test would see the pages of another.
    static inline std::map<unsigned, Setup> setups;
    // Numbers of the pages whose view was loaded, in that order.
    static inline std::vector<unsigned> shown;
    // Numbers of the pages that were asked for a successor. A page passed by the test-mode
    // settings is listed here but not in shown.
    static inline std::vector<unsigned> asked;

    // With three inner pages the last one is m_inner 2, as 2 + 1 >= 3. Adding on the left avoids
    // subtracting from an unsigned count that could be 0.
    bool isLastPage() const override { return m_inner + 1 >= setup().innerPages; }
    bool isFirstPage() const override { return m_inner == 0; }
    void willGoNext() override
    {
        // In skip mode the inner page must stay as it is, so that Back later finds the page where
        // the user left it.
        if (!isLastPage() && !isSkipMode())
            ++m_inner;
    }
    void willGoPrevious() override
    {
        // The counter is unsigned, so going below 0 would wrap to a huge number.
        if (m_inner > 0)
            --m_inner;
    }
    bool isSkipView() override { return setup().skipView; }
    bool canGoPrevious() override { return setup().canGoPrevious; }
    unsigned nextSequence() override
    {
        asked.push_back(sequence());
        return setup().next;
    }
    void loadViewDidCall() override { shown.push_back(sequence()); }
    unsigned inner() const { return m_inner; }

private:
    // Looking up a number without an entry inserts the default setup. The page registered directly
    // in the cancel test relies on this.
    const Setup& setup() const { return setups[sequence()]; }
    unsigned m_inner = 0;
};

// Stands in for the owner of the main area and records what the area reports: the moves forward,
// the updates, and for each cancel whether an alert was wanted.
class Recorder : public ZULMainAreaViewControllerDelegate {
public:
    void nextButtonDidClick(platform::ui::UIObject*) override { ++nexts; }
    void updateControls(platform::ui::UIObject*) override { ++updates; }
    void cancelButtonDidClick(bool showAlert) override { cancels.push_back(showAlert); }
    int nexts = 0;
    int updates = 0;
    std::vector<bool> cancels;
};

class ZULSequencer : public ShellUITest {
protected:
    void SetUp() override
    {
        // The base class prepares the shell first; the static records of the test pages are
        // emptied after that.
        ShellUITest::SetUp();
        TestPage::setups.clear();
        TestPage::shown.clear();
        TestPage::asked.clear();
    }

    // Adds to what is already registered and replaces only the given numbers. A number that is not
    // given keeps its registered page.
    void pages(std::map<unsigned, TestPage::Setup> setups)
    {
        for (const auto& [sequence, setup] : setups) {
            TestPage::setups[sequence] = setup;
            ZULPageRegistry::registerPage(sequence, [] { return ZULBaseViewController::make<TestPage>(); });
        }
    }

    std::shared_ptr<ZULMainAreaViewController> start()
    {
        m_area = ZULMainAreaViewController::initWithDelegate(m_recorder);
        // Asking for the view loads it, and this alone already leads to the first page, so the
        // tests need no click to get there. If loading fails, the message carries the load error.
        EXPECT_TRUE(m_area->view()) << (m_area->loadError() ? m_area->loadError()->describe() : "");
        return m_area;
    }
    unsigned current() const { return ZULSequenceManager::sharedManager()->currentSequence(); }
    // Null when the area is empty or shows a page of another class.
    TestPage* page() const { return dynamic_cast<TestPage*>(m_area->contentViewController().get()); }

    std::shared_ptr<Recorder> m_recorder = std::make_shared<Recorder>();
    std::shared_ptr<ZULMainAreaViewController> m_area;
};

TEST_F(ZULSequencer, FirstNextLeavesTheInitialPage)
{
    pages({ { 3, { .next = 4 } }, { 11, { .next = 12 } }, { 38, { .next = 52 } } });
    start();
    EXPECT_EQ(current(), 3u);
    EXPECT_EQ(TestPage::shown, std::vector<unsigned> { 3 });
    EXPECT_EQ(ZULSequenceManager::sharedManager()->previousSequence(), 0u) << "the initial page lies at the bottom";
    // Nobody clicked: leaving the initial page goes through the same Next as a click and is
    // reported like one.
    EXPECT_EQ(m_recorder->nexts, 1);
    EXPECT_EQ(m_area->titleTextField()->title(), "");
    EXPECT_EQ(m_area->nextButton()->title(), "Next");
}

TEST_F(ZULSequencer, TestModeResultOrTheExternalCallerChoosesTheFirstPage)
{
    pages({ { 11, {} }, { 38, {} } });
    // The setting Result picks the first page and Operation ends up as the connection type in the
    // sequence caches.
    useSettings(shelltest::settingsWithMedium(shelltest::sampleMedium,
        platform::Value::dictionary(
            { { "Default", platform::Value::dictionary({ { "Result", 11 }, { "Operation", 7 } }) } })));
    start();
    EXPECT_EQ(current(), 11u);
    EXPECT_EQ(ZULSequenceManager::sharedManager()->sequenceCaches().connectionType, 7u);

    useSettings(shelltest::settingsWithMedium());
    // The settings no longer name a page and the sequencer starts afresh, so the request file
    // written below is the only thing left that can lead to page 38.
    shelltest::resetSequencerKeepingClients();
    shelltest::TemporaryFolder root("halvern-root");
    platform::ScopedSystemRoot scopedRoot(root.path());
    auto request = platform::SystemRoot::resolve(ZULAppManager::norvoTempEIPlistPath());
    ASSERT_TRUE(ZULAppManager::createNorvoTempEIFolder());
    ASSERT_TRUE(platform::PropertyList::writeFile(platform::Value::dictionary({ { "ConnectionType", 3 } }), request));
    start();
    EXPECT_EQ(current(), 38u);
}

TEST_F(ZULSequencer, InnerPagesTurnOnNextAndSkipLeavesAtOnce)
{
    pages({ { 3, { .next = 4, .innerPages = 3 } }, { 4, { .next = 5 } }, { 5, {} } });
    start();
    // Page 3 has three inner pages, so this Next moves from inner page 0 to 1 and the sequence
    // stays at 3.
    m_area->nextButtonDidClick(nullptr);
    EXPECT_EQ(current(), 3u);
    EXPECT_EQ(page()->inner(), 1u);
    m_area->skipButtonDidClick(nullptr);
    EXPECT_EQ(current(), 4u);
    m_area->previousButtonDidClick(nullptr);
    EXPECT_EQ(current(), 3u);
    EXPECT_EQ(page()->inner(), 1u) << "Back returns the very page, on the inner page it was left on";
    // If skip mode outlasted the skip, the next click on Next would no longer turn the inner page.
    EXPECT_FALSE(page()->isSkipMode());
}

TEST_F(ZULSequencer, SelfSkippingPageIsPassedAndNotStacked)
{
    pages({ { 3, { .next = 4 } }, { 4, { .next = 5, .skipView = true } }, { 5, { .next = 6 } } });
    start();
    m_area->nextButtonDidClick(nullptr);
    EXPECT_EQ(current(), 5u);
    // Page 4 is in the list because its view is loaded before it passes itself. Pages hidden by
    // the test-mode settings are never loaded.
    EXPECT_EQ(TestPage::shown, (std::vector<unsigned> { 3, 4, 5 }));
    m_area->previousButtonDidClick(nullptr);
    EXPECT_EQ(current(), 3u) << "Back from its successor returns to the page before it";
}

TEST_F(ZULSequencer, PagesThatPassThemselvesInACircleAreCut)
{
    // Pages 4 and 5 name each other and both pass themselves, so nothing in the circle itself
    // would end the run.
    pages({ { 3, { .next = 4 } }, { 4, { .next = 5, .skipView = true } }, { 5, { .next = 4, .skipView = true } } });
    start();
    m_area->nextButtonDidClick(nullptr);
    // The limit counts every request for a successor in the run, including the one to page 3 that
    // starts it.
    EXPECT_EQ(TestPage::asked.size(), std::size_t(ZULMainAreaViewController::maximumSkippedPages));
    EXPECT_TRUE(m_area->contentViewController()) << "the run stops on a page instead of turning for ever";
}

TEST_F(ZULSequencer, TestModeSkipsARunOfPagesInOneNextWithoutStartingThem)
{
    pages({ { 3, { .next = 4 } }, { 4, { .next = 5 } }, { 5, { .next = 6 } }, { 6, { .next = 7 } }, { 7, {} } });
    auto hide = platform::Value::dictionary({ { "Show", false } });
    // These three settings hide the pages 4, 5 and 6.
    useSettings(shelltest::settingsWithMedium(shelltest::sampleMedium,
        platform::Value::dictionary({ { "SystemCheck", hide }, { "InstallOption", hide }, { "ReSetting", hide } })));
    start();
    m_area->nextButtonDidClick(nullptr);
    EXPECT_EQ(current(), 7u);
    // Hidden pages are still asked, since only they know which page follows. Page 7 is missing
    // here because nothing has left it yet.
    EXPECT_EQ(TestPage::asked, (std::vector<unsigned> { 3, 4, 5, 6 }));
    EXPECT_EQ(TestPage::shown, (std::vector<unsigned> { 3, 7 }));
}

TEST_F(ZULSequencer, ButtonsFollowThePageAndTheBackStack)
{
    pages({ { 3, { .next = 4, .canGoPrevious = true } }, { 4, { .next = 5, .canGoPrevious = false } } });
    start();
    EXPECT_TRUE(m_area->previouslButton()->isEnabled()) << "the initial page is on the stack";
    EXPECT_TRUE(m_area->skipButton()->isHidden());
    m_area->nextButtonDidClick(nullptr);
    // Page 4 refuses Back itself, although the initial page and page 3 lie on the stack.
    EXPECT_FALSE(m_area->previouslButton()->isEnabled());

    // With the stack emptied, Back stays disabled although the page allows it.
    ZULSequenceManager::sharedManager()->popViewController();
    ZULSequenceManager::sharedManager()->popViewController();
    // Popping also changes the current sequence, so it is set back to page 3, which allows Back.
    // The empty stack is then the only reason for the disabled button.
    ZULSequenceManager::sharedManager()->setCurrentSequence(3);
    m_area->transitViewWithViewController(ZULSequenceManager::sharedManager()->currentViewController());
    m_area->updateControls(nullptr);
    EXPECT_FALSE(m_area->previouslButton()->isEnabled());
}

TEST_F(ZULSequencer, EndOfTheRunLeavesTheAreaEmptyAndDisabled)
{
    // The sequence table ends at 70, so 71 has no page and stands for the end of the run.
    pages({ { 3, { .next = 71 } } });
    start();
    m_area->nextButtonDidClick(nullptr);
    EXPECT_EQ(current(), 71u);
    EXPECT_FALSE(m_area->contentViewController());
    EXPECT_TRUE(m_area->contentView()->subviews().empty());
    EXPECT_FALSE(m_area->nextButton()->isEnabled());
    EXPECT_FALSE(m_area->cancelButton()->isEnabled());
    // One for leaving the initial page and one for the click, which is reported even though no
    // page follows.
    EXPECT_EQ(m_recorder->nexts, 2);
}

TEST_F(ZULSequencer, CancelAsksThePageOnlyForTheButtons)
{
    class Stubborn : public TestPage {
    public:
        bool shouldGoCancel() override { return false; }
        bool showAlertWhenTerminate() override { return false; }
    };
    ZULPageRegistry::registerPage(3, [] { return ZULBaseViewController::make<Stubborn>(); });
    start();
    // The sender is the area's own button, so the page is asked, refuses, and nothing reaches the
    // delegate.
    m_area->cancelButtonDidClick(m_area->cancelButton().get());
    EXPECT_TRUE(m_recorder->cancels.empty());
    platform::ui::Button closeButton;
    // Any other sender goes past the page's refusal. The page still decides about the alert, which
    // is why the recorded value is false.
    m_area->cancelButtonDidClick(&closeButton);
    EXPECT_EQ(m_recorder->cancels, std::vector<bool> { false });
}

TEST_F(ZULSequencer, TableMakesAFreshPageOfTheNamedClassForEveryNumber)
{
    EXPECT_EQ(ZULPageRegistry::classNameForSequence(3), "ZULLicenseViewController");
    EXPECT_EQ(ZULPageRegistry::classNameForSequence(37), "ZULWACViewController");
    EXPECT_EQ(ZULPageRegistry::classNameForSequence(52), "ZULNWSettingCompletionViewController");
    EXPECT_EQ(ZULPageRegistry::classNameForSequence(70), "ZULSoftwareUpdaterViewController2");
    EXPECT_EQ(ZULPageRegistry::classNameForSequence(71), std::nullopt);
    EXPECT_EQ(ZULPageRegistry::classNameForSequence(2), std::nullopt);

    std::map<std::string, unsigned> made;
    for (unsigned sequence = 3; sequence <= 70; ++sequence) {
        // The dereference relies on every number from 3 to 70 having a class. Numbers may share a
        // class, and registering its name again just installs an equal factory. The factory copies
        // the name, because the variable ends with each turn of the loop.
        auto name = *ZULPageRegistry::classNameForSequence(sequence);
        ZULPageRegistry::registerPage(name, [&made, name] {
            ++made[name];
            return ZULBaseViewController::make<TestPage>();
        });
    }
    auto sequencer = ZULSequenceManager::sharedManager();
    for (unsigned sequence : { 3u, 40u, 70u, 40u }) {
        sequencer->setCurrentSequence(sequence);
        auto first = sequencer->currentViewController();
        ASSERT_TRUE(first);
        EXPECT_EQ(first->sequence(), sequence);
        // The page is requested a second time while the first is still held, so equal pointers
        // could only mean that a page was reused.
        EXPECT_NE(first, sequencer->currentViewController());
    }
    // Number 40 comes up twice in the list and each turn asks for the page twice, which makes 2 *
    // 2 = 4 pages.
    EXPECT_EQ(made["ZULUSBWACConnectionViewController"], 4u);
    sequencer->setCurrentSequence(71);
    EXPECT_FALSE(sequencer->currentViewController());
}

TEST_F(ZULSequencer, PopWithAnEmptyStackGivesNothingAndSequenceZero)
{
    auto sequencer = ZULSequenceManager::sharedManager();
    // Setting a sequence does not put anything on the stack, so the pop below finds it empty and
    // the 12 is replaced by 0.
    sequencer->setCurrentSequence(12);
    EXPECT_FALSE(sequencer->popViewController());
    EXPECT_EQ(sequencer->currentSequence(), 0u);
    EXPECT_EQ(sequencer->previousSequence(), 0u);
    EXPECT_TRUE(platform::ui::loadsItsLayout<ZULMainAreaViewController>());
}

} // namespace
