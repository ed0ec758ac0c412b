// The assistant's own updater page: which updates are listed, the no-update and retry alerts, the table
// with its ticks and sorting, and passes that end, fail and retry.
#include "PagesTestSupport.h"

#include <pagesinstall/ZULSoftwareUpdaterViewController2.h>

#include <torvane/ZULSequenceManager.h>

#include <updraft/QBCenBundleSoftware.h>
#include <updraft/QBCenProductSoftwareInfo.h>

#include <platform/ui/Alert.h>
#include <platform/ui/Application.h>

#include <atomic>
#include <mutex>

namespace {

using pagestest::PageListener;
using Page = ZULSoftwareUpdaterViewController2;
using platform::Value;
using platform::ui::Alert;
namespace ModalResponse = platform::ui::ModalResponse;

// Builds the record that describes an application, starting from a name and an empty description.
std::shared_ptr<QBCenSoftwareInfo> info(std::string application, Value extra = Value::dictionary())
{
    auto dictionary = Value::dictionary();
    dictionary.set("ApplicationName", Value(application + ".app"));
    dictionary.set("ApplicationDescription", Value::dictionary());
    // The extra values go in last, so a test can override the defaults as well as add keys.
    for (const auto& [key, value] : extra.asDictionary())
        dictionary.set(key, value);
    return std::make_shared<QBCenSoftwareInfo>(dictionary);
}

// An entry offering version 2.0. Its address is never fetched here, because the tests that run a
// pass replace the runner. The name is set explicitly since the tests compare and sort by it.
std::shared_ptr<ZULSoftwareUpdateModel> entry(std::string name, std::uint64_t size = 1048576, Value extra = Value::dictionary())
{
    auto update = std::make_shared<QBCenUpdateModel>(name, "2.0", platform::URL::parse("http://127.0.0.1:1/" + name + ".dmg"), size, std::nullopt);
    auto made = std::make_shared<ZULSoftwareUpdateModel>(update, info(name, std::move(extra)));
    made->setSoftwareName(name);
    return made;
}

// Makes a dictionary with one key. Calls nest, so SupportOS around MinimumOS gives a dictionary
// inside a dictionary.
Value with(std::string key, Value value)
{
    auto dictionary = Value::dictionary();
    dictionary.set(std::move(key), std::move(value));
    return dictionary;
}

// Drives the page without a network or a user: server access and the install runner are replaced
// by the tests, alerts are answered from a script, and work goes through a serial queue while the
// test turns the main loop.
class ZULOwnUpdaterPage : public pagestest::PagesUITest {
protected:
    void SetUp() override
    {
        PagesUITest::SetUp();
        // Without this flag the page skips itself, so it is set for every test and cleared only
        // where skipping is tested.
        caches().checkUpdatedSoftware = true;
        // Records each alert and answers it at once. When the script is used up the answer is the
        // second button, which cancels, so an unplanned alert ends the work instead of retrying
        // without end.
        platform::ui::Application::shared().setAlertResponder([this](const Alert& alert) -> std::optional<int> {
            m_alerts.push_back(alert.messageText());
            return m_answers.empty() ? ModalResponse::SecondButton : next();
        });
    }
    // Takes the oldest answer. The list must not be empty; the responder checks that before it
    // calls.
    int next()
    {
        int answer = m_answers.front();
        m_answers.erase(m_answers.begin());
        return answer;
    }
    std::shared_ptr<Page> page()
    {
        auto shown = loadedPage<Page>();
        shown->setDelegate(m_listener);
        shown->setWorkQueue(m_queue);
        return shown;
    }
    // A page showing `entries` after a check.
    std::shared_ptr<Page> listing(std::vector<std::shared_ptr<ZULSoftwareUpdateModel>> entries)
    {
        // Puts the entries straight into the data source, bypassing the check that decides what
        // may be offered. The table is reloaded first and the page's buttons and sums are
        // refreshed afterwards.
        auto shown = page();
        // Moves only the copies held by the parameter. A test that kept its own pointer still
        // shares the same entry and can compare against it.
        for (auto& e : entries)
            shown->dataSource().addSoftwareUpdateModel(std::move(e));
        shown->tableView()->reloadData();
        shown->updateSoftwareList();
        return shown;
    }
    // Server lists naming `names` as target software, each with its info record.
    std::shared_ptr<QBCenUpdateController> serverListing(const std::vector<std::string>& names)
    {
        // Builds two lists that refer to each other by name: the targets say which software
        // belongs to the product, and the bundle holds two records for each, the software under
        // its plain name and the description under the name plus Info.
        auto controller = QBCenUpdateController::create({ "NORVO NV-Demo 300" });
        QBCenUpdateModels::List targets, bundle;
        for (const auto& name : names) {
            targets.push_back(std::make_shared<QBCenUpdateModel>("NORVO NV-Demo 300", "1.0", std::nullopt, 0, name));
            auto plist = m_root.path() / (name + ".plist");
            // The description is a real file because the record points at it by file address. The
            // name goes into the XML as it is, so it must not contain characters such as & or <.
            shelltest::writeFile(plist,
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>ApplicationName</key><string>" + name
                    + ".app</string></dict></plist>");
            bundle.push_back(std::make_shared<QBCenUpdateModel>(name + "Info", "3.0", platform::URL::fileURL(plist), 2048, std::nullopt));
            // This size differs from the description's 2048, so a test can tell from the entry
            // which of the two records was used.
            bundle.push_back(std::make_shared<QBCenUpdateModel>(
                name, "3.0", platform::URL::fileURL(m_root.path() / (name + ".dmg")), 4096, std::nullopt));
        }
        controller->setProductSoftwareInfo(std::make_shared<QBCenProductSoftwareInfo>(targets));
        controller->setBundleSoftware(std::make_shared<QBCenBundleSoftware>(bundle));
        return controller;
    }
    // Keeps the order of the data source, so comparing the result checks the sorting as well as
    // the content.
    std::vector<std::string> listedNames(Page& shown)
    {
        std::vector<std::string> names;
        for (const auto& e : shown.dataSource().allModels())
            names.push_back(e->softwareName());
        return names;
    }
    // Turns the main loop until the condition holds. The condition is evaluated on the test's
    // thread, so state written on the work queue needs its own protection.
    bool runUntil(const std::function<bool()>& done) { return platform::RunLoop::current().runUntil(done, std::chrono::hours(1)); }

    pagestest::SandboxRoot m_root;
    std::shared_ptr<PageListener> m_listener = std::make_shared<PageListener>();
    std::shared_ptr<platform::DispatchQueue> m_queue = platform::DispatchQueue::createSerial("updater test");
    std::vector<std::string> m_alerts;
    // Consumed from the front, one for each alert, in the order the alerts appear.
    std::vector<int> m_answers;
};

TEST_F(ZULOwnUpdaterPage, TheEntryCheckRefusesWhatMustNotBeOffered)
{
    // One acceptable entry, then five that differ from it in a single respect: two refused by name
    // and three by a value in their record. No real system reaches 999.0, so that case does not
    // depend on the machine.
    struct Case {
        const char* name;
        Value extra;
        bool listed;
    } cases[] = {
        { "Scanner Utility", Value::dictionary(), true },
        { "FAX1", Value::dictionary(), false },
        { "ICA1", Value::dictionary(), false },
        { "Too New", with("SupportOS", with("MinimumOS", Value("999.0"))), false },
        { "Update Only", with("InstallUpdateOnly", Value(true)), false },
        { "Preset Denied", with("PresetSetting", Value(std::int64_t(3))), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Page::checkSoftwareModel(*entry(c.name, 1, c.extra)), c.listed);
    }
    // Borrows the update half of a valid entry, leaving the absent description as the only cause
    // for refusal. The check has to handle that null.
    auto noInfo = std::make_shared<ZULSoftwareUpdateModel>(entry("Bare")->updateModel(), nullptr);
    EXPECT_FALSE(Page::checkSoftwareModel(*noInfo));
}

TEST_F(ZULOwnUpdaterPage, ACheckListsTheServersUpdatesByNameButNeverTheFaxSoftware)
{
    auto shown = page();
    shown->setUpdateController(serverListing({ "Zeta Tool", "FAX1", "Alpha Tool" }));
    // Reports success at once without changing the controller, so the lists prepared above are
    // taken as the server's answer.
    shown->setAccess([](QBCenUpdateController&, std::function<void()> success, QBCenUpdateController::Failure) { success(); });
    // The check runs on the work queue, as it does when the page starts it. Capturing the shared
    // pointer by value keeps the page alive until the block has run.
    m_queue->async([shown] { shown->checkForUpdate(); });
    ASSERT_TRUE(runUntil([&] { return shown->dataSource().count() > 0; }));
    // The server named Zeta first, so the order comes from sorting, and FAX1 has been dropped
    // although its records are complete.
    EXPECT_EQ(listedNames(*shown), std::vector<std::string>({ "Alpha Tool", "Zeta Tool" }));
    EXPECT_FALSE(shown->isDownloading());
    EXPECT_TRUE(m_alerts.empty());
    EXPECT_EQ(shown->tableView()->numberOfRows(), 2u);
    EXPECT_EQ(shown->tableView()->objectValue(*shown->tableView()->columnWithIdentifier("name"), 0).toString(), "Alpha Tool");
    // With something to install the Next button carries the install caption; without it the
    // caption would be Finish.
    EXPECT_EQ(shown->nextButtonTitle(), Page::localizedString("COLUMN_TITLE_INSTALL", Page::section));
}

// A listed update downloads the software itself, the record of its name, and not the description its
// "Info" record points at.
TEST_F(ZULOwnUpdaterPage, AnUpdateDownloadsTheSoftwareNotItsDescription)
{
    auto shown = page();
    shown->setUpdateController(serverListing({ "Alpha Tool" }));
    shown->setAccess([](QBCenUpdateController&, std::function<void()> success, QBCenUpdateController::Failure) { success(); });
    m_queue->async([shown] { shown->checkForUpdate(); });
    ASSERT_TRUE(runUntil([&] { return shown->dataSource().count() == 1; }));
    auto listed = shown->dataSource().allModels().front();
    // Both are checked before use because the address is optional and the following lines
    // dereference it.
    ASSERT_TRUE(listed->updateModel() && listed->updateModel()->downloadURL());
    EXPECT_EQ(listed->updateModel()->downloadURL()->filePath()->filename(), "Alpha Tool.dmg");
    EXPECT_EQ(listed->size(), 4096u);
    ASSERT_TRUE(listed->softwareInfo());
    // The description record is not lost: it is read for the application name, while its address
    // and size stay out of the entry.
    EXPECT_EQ(listed->softwareInfo()->applicationName(), std::optional<std::string>("Alpha Tool.app"));
}

TEST_F(ZULOwnUpdaterPage, ShowingThePageTitlesTheColumnsAndStartsTheCheck)
{
    auto shown = page();
    const char* columns[][2] = { { "install", "COLUMN_TITLE_INSTALL" }, { "name", "COLUMN_TITLE_NAME" },
        { "state", "COLUMN_TITLE_STATE" }, { "version", "COLUMN_TITLE_VERSION" }, { "size", "COLUMN_TITLE_SIZE" } };
    for (const auto& [identifier, key] : columns) {
        auto* column = shown->tableView()->columnWithIdentifier(identifier);
        ASSERT_TRUE(column) << identifier;
        // Compared with the medium's own text and then tested for being non-empty, since two
        // missing texts would compare equal and hide the gap.
        EXPECT_EQ(column->title(), Page::localizedString(key, Page::section));
        EXPECT_FALSE(column->title().empty()) << "the sample medium captions the column " << identifier;
    }
    EXPECT_FALSE(shown->title().empty()) << "the sample medium titles the page";
    // The lists and the access have to be in place before loadViewDidCall, which starts the check
    // itself.
    shown->setUpdateController(serverListing({ "Alpha Tool" }));
    shown->setAccess([](QBCenUpdateController&, std::function<void()> success, QBCenUpdateController::Failure) { success(); });
    shown->loadViewDidCall();
    // Looked at before the loop turns, so the sheet must come up inside the call and not when the
    // check reports back.
    ASSERT_TRUE(shown->progressSheetController());
    EXPECT_EQ(shown->progressSheetController()->messageText(), Page::localizedString("LABEL_TITLE_CHECK", Page::section));
    ASSERT_TRUE(runUntil([&] { return shown->dataSource().count() == 1; }));
    EXPECT_EQ(shown->tableView()->numberOfRows(), 1u);
    EXPECT_TRUE(shown->installButton()->isEnabled());
}

TEST_F(ZULOwnUpdaterPage, NoUpdateShowsItsAlertAndFinishesThePage)
{
    auto shown = page();
    // The server does answer with software, but the only entry is one that is refused, which must
    // count the same as no update.
    shown->setUpdateController(serverListing({ "FAX1" }));
    shown->setAccess([](QBCenUpdateController&, std::function<void()> success, QBCenUpdateController::Failure) { success(); });
    m_queue->async([shown] { shown->checkForUpdate(); });
    // No answer is scripted, so the alert gets the second button and the page then finishes by
    // itself.
    ASSERT_TRUE(runUntil([&] { return m_listener->finished == 1; }));
    EXPECT_EQ(m_alerts, std::vector<std::string>({ Page::localizedString("LABEL_TITLE_NO_UPDATE", Page::section) }));
    EXPECT_FALSE(m_alerts.front().empty()) << "the sample medium words the alert";
    EXPECT_EQ(shown->nextButtonTitle(), Page::localizedString("BTN_Finish", "Main"));
}

TEST_F(ZULOwnUpdaterPage, AFailedCheckIsRetriedUntilCancelFinishesThePage)
{
    // The first button retries and the second gives up.
    m_answers = { ModalResponse::FirstButton, ModalResponse::SecondButton };
    // Counted on the work queue and read by the test's thread, hence atomic.
    std::atomic<int> requests = 0;
    auto shown = page();
    shown->setUpdateController(serverListing({}));
    shown->setAccess([&requests](QBCenUpdateController&, std::function<void()>, QBCenUpdateController::Failure failure) {
        ++requests;
        failure(platform::Error("test", 1, "unreachable"));
    });
    m_queue->async([shown] { shown->checkForUpdate(); });
    ASSERT_TRUE(runUntil([&] { return m_listener->finished == 1; }));
    // The first attempt plus one retry. Each failure raised its own alert, which makes two of
    // those as well.
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(m_alerts.size(), 2u);
    EXPECT_EQ(m_alerts[0], Page::localizedString("ERR_Failed", "WebDownloadError"));
    EXPECT_FALSE(shown->isDownloading());
}

TEST_F(ZULOwnUpdaterPage, UntickingEveryEntryTurnsNextIntoFinishAndDisablesInstall)
{
    auto shown = listing({ entry("Alpha"), entry("Beta") });
    EXPECT_TRUE(shown->installButton()->isEnabled());
    EXPECT_EQ(shown->totalSizeTextField()->stringValue(),
        Page::localizedString("LABEL_TITLE_SUM", Page::section) + shown->dataSource().totalSizeString());
    auto& table = *shown->tableView();
    // A click in the install column flips the tick of that row. Entries start ticked, so one click
    // each clears both.
    ASSERT_TRUE(table.clickCell(0, "install"));
    ASSERT_TRUE(table.clickCell(1, "install"));
    EXPECT_EQ(shown->dataSource().selectedCount(), 0u);
    EXPECT_FALSE(shown->installButton()->isEnabled());
    EXPECT_EQ(shown->nextButtonTitle(), Page::localizedString("BTN_Finish", "Main"));
    // shouldGoNext starts a pass while something is ticked, so true here also means that none was
    // started.
    EXPECT_TRUE(shown->shouldGoNext()) << "nothing ticked: Next leaves";
    // At least one notice for each tick removed; the page may send more while refreshing.
    EXPECT_GE(m_listener->changed, 2);
}

TEST_F(ZULOwnUpdaterPage, SortingKeepsTheSelectedEntrySelectedAndShowsItsDescription)
{
    // Gives back the key in place of a text, so the states differ and sort predictably whatever
    // the medium's wording is.
    struct KeysAsTexts : ZULSoftwareUpdateTexts {
        std::string text(std::string_view key, std::string_view) override { return std::string(key); }
    };
    ZULSequenceManager::sharedManager()->services().set<ZULSoftwareUpdateTexts>(std::make_shared<KeysAsTexts>());
    // Takes the service out in a destructor because a failed ASSERT returns from the test early
    // and would skip a plain line at the end.
    struct Restore {
        ~Restore() { ZULSequenceManager::sharedManager()->services().set<ZULSoftwareUpdateTexts>(nullptr); }
    } restore;
    // The folder here and the application added below make this entry an update of something
    // installed; the other two are new, which gives the state column two values to sort.
    auto installed = entry("Alpha", 1, with("InstallFolderPath", Value("/Applications")));
    m_root.add("/Applications/Alpha.app");
    auto shown = listing({ installed, entry("Beta"), entry("Gamma") });
    auto& table = *shown->tableView();
    // Guards the premise: with equal states the sort below would prove nothing.
    ASSERT_NE(installed->stateString(), shown->dataSource().modelAtIndex(1)->stateString());
    ASSERT_TRUE(table.clickRow(2));
    // Remembers the entry itself, since its row number may change with the sorting.
    auto chosen = shown->dataSource().modelAtIndex(2);
    // The first click sorts ascending and the second descending.
    ASSERT_TRUE(table.clickColumnHeader("state"));
    ASSERT_TRUE(table.clickColumnHeader("state"));
    // A negative row means no selection and must not reach the cast to an unsigned index below.
    ASSERT_GE(table.selectedRow(), 0);
    EXPECT_EQ(shown->dataSource().modelAtIndex(static_cast<std::size_t>(table.selectedRow())), chosen);
    EXPECT_EQ(shown->dataSource().modelAtIndex(0), installed) << "sorted by state, descending: the update before the new ones";
    EXPECT_EQ(shown->descriptionView()->stringValue(), chosen->descriptionString());
    // A newly shown description starts at its top, not where the previous one was scrolled to.
    EXPECT_EQ(shown->descriptionView()->scrollOffset(), 0);
    EXPECT_EQ(shown->descriptionView()->textContainerInset(), (platform::ui::Size { 5, 5 }));
}

TEST_F(ZULOwnUpdaterPage, APassInstallsTheTickedEntriesAndDropsThoseNowUpToDate)
{
    // The three entries take different ways through the pass: one is installed, one is run without
    // effect and one is not ticked.
    auto done = entry("Alpha", 1, with("InstallFolderPath", Value("/Applications")));
    auto kept = entry("Beta");
    auto skipped = entry("Gamma");
    skipped->setIsInstall(false);
    auto shown = listing({ done, kept, skipped });
    std::vector<std::string> ran;
    // Stands in for the real update: it announces the download and reports all bytes of the entry,
    // but no install step.
    shown->setRunner([&](const std::shared_ptr<ZULSoftwareUpdateModel>& e, ZULSoftwareUpdateControllerDelegate& delegate) {
        delegate.willDownloadSoftware(*e);
        delegate.didReceiveDataOfLength(e->size());
        ran.push_back(e->softwareName());
        // Installing Alpha puts the server's version in place; Beta's install fails without a trace.
        if (e == done)
            m_root.addFile("/Applications/Alpha.app/Contents/Info.plist",
                "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleShortVersionString</key><string>2.0</string></dict></plist>");
        return 0;
    });
    // The call has two roles: it answers whether the page may be left and, with ticked entries,
    // starts the pass. The flags below must already have changed when it returns.
    EXPECT_FALSE(shown->shouldGoNext()) << "ticked entries start a pass";
    EXPECT_TRUE(shown->isDownloading());
    EXPECT_FALSE(shown->canGoNext());
    EXPECT_FALSE(shown->canCancel());
    ASSERT_TRUE(runUntil([&] { return !shown->isDownloading(); }));
    EXPECT_EQ(ran, std::vector<std::string>({ "Alpha", "Beta" }));
    EXPECT_EQ(shown->downloadRequestCount(), 2u);
    // Beta counts as complete because its runner returned 0; the count follows the result code,
    // not what is found on disk.
    EXPECT_EQ(shown->downloadCompleteCount(), 2u);
    // 1 byte for Alpha and 1048576 for Beta.
    EXPECT_EQ(shown->progressedSize(), done->size() + kept->size()) << "the unticked entry moves nothing";
    // The sheet still shows the last message set, the download of Beta, as the runner never
    // announces an install.
    EXPECT_EQ(shown->progressSheetController()->messageText(),
        Page::messageWithDisplayName(Page::localizedString("LABEL_TITLE_DOWNLOAD", Page::section), *kept));
    // The list is checked against the disk afterwards: Alpha now has version 2.0, the one offered,
    // and goes, while Beta stays despite its good result code and Gamma was never touched.
    EXPECT_EQ(listedNames(*shown), std::vector<std::string>({ "Beta", "Gamma" }));
    EXPECT_TRUE(m_alerts.empty());
    EXPECT_TRUE(shown->canGoNext());
}

TEST_F(ZULOwnUpdaterPage, AFailedDownloadIsRetriedAsANewPass)
{
    m_answers = { ModalResponse::FirstButton };
    auto shown = listing({ entry("Alpha"), entry("Beta") });
    // The runner runs on the page's work queue, the checks on the main thread.
    std::mutex ranMutex;
    std::vector<std::string> ran;
    // Hands out a copy made under the lock, so the comparisons run without holding it.
    auto ranSoFar = [&] {
        std::lock_guard lock(ranMutex);
        return ran;
    };
    // Changed only inside the runner, under the same lock as the list.
    int calls = 0;
    shown->setRunner([&](const std::shared_ptr<ZULSoftwareUpdateModel>& e, ZULSoftwareUpdateControllerDelegate&) {
        std::lock_guard lock(ranMutex);
        ran.push_back(e->softwareName());
        // Only the very first call fails, so the retried pass can succeed.
        return ++calls == 1 ? ZULSoftwareUpdateController::DownloadFailed : ZULSoftwareUpdateController::Updated;
    });
    shown->startInstall();
    // Both parts are needed: the page may be idle between the two passes, and the third run is
    // recorded before the page has finished with it.
    ASSERT_TRUE(runUntil([&] { return ranSoFar().size() == 3 && !shown->isDownloading(); }));
    EXPECT_EQ(ranSoFar(), std::vector<std::string>({ "Alpha", "Alpha", "Beta" })) << "the failed pass stops; Retry starts over";
    EXPECT_EQ(m_alerts.size(), 1u);
    // The count belongs to the latest pass: two, for Alpha and Beta.
    EXPECT_EQ(shown->downloadCompleteCount(), 2u);
}

TEST_F(ZULOwnUpdaterPage, CancelAfterAFailedPassKeepsTheList)
{
    auto shown = listing({ entry("Alpha") });
    shown->setRunner([](const std::shared_ptr<ZULSoftwareUpdateModel>&, ZULSoftwareUpdateControllerDelegate&) {
        return int(ZULSoftwareUpdateController::NotMounted);
    });
    shown->startInstall();
    // No answer is scripted, so the alert is cancelled. The wait also covers the page leaving its
    // busy state, which the checks on Cancel depend on.
    ASSERT_TRUE(runUntil([&] { return m_alerts.size() == 1 && !shown->isDownloading(); }));
    // The entry is still offered, so the user can try again from the same page.
    EXPECT_EQ(listedNames(*shown), std::vector<std::string>({ "Alpha" }));
    EXPECT_EQ(shown->downloadCompleteCount(), 0u);
    EXPECT_TRUE(shown->canCancel());
}

TEST_F(ZULOwnUpdaterPage, ProgressMessagesNameTheSoftware)
{
    auto e = entry("Alpha");
    // Both %a and %s are accepted as the place for the name, and the name comes from the
    // description record, not from the entry's own software name.
    EXPECT_EQ(Page::messageWithDisplayName("Downloading %a...", *e), "Downloading " + e->softwareInfo()->preferredDisplayName() + "...");
    EXPECT_EQ(Page::messageWithDisplayName("Installing %s", *e), "Installing " + e->softwareInfo()->preferredDisplayName());
}

TEST_F(ZULOwnUpdaterPage, SkipsItselfUnlessUpdatesAreToBeChecked)
{
    caches().checkUpdatedSoftware = false;
    auto shown = page();
    // The flag is read at each call: the same page stops skipping once it is set again below.
    EXPECT_TRUE(shown->isSkipView());
    // A skipped page must let Next through at once, without starting a pass.
    EXPECT_TRUE(shown->shouldGoNext());
    caches().checkUpdatedSoftware = true;
    EXPECT_FALSE(shown->isSkipView());
    EXPECT_EQ(shown->nextSequence(), 71u);
    EXPECT_FALSE(shown->canGoPrevious());
}

} // namespace
