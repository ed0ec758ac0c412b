// The print-panel host's dialog on a display of the test's own: the plug-in's panes in the dialog's
// window as the kit has them, a pane chosen and the copies typed through GTK, and Print clicked through
// GTK making the job on a queue of a private scheduler; and the classic model's dialog over a queue whose
// simulated printer reports its paper, with its status display and its summary on the screen; and the
// host as its own program on a display with GL, where a person's Print ends it with the job's number.
#include "ClassicModelSupport.h"
#include "PaneTestClasses.h"
#include "StatusQueueSupport.h"
#include "WindowedTest.h"

#include <platform/ui/Application.h>

#include <chrono>

#include <testing/PrivateCupsServer.h>

#include <platform/print/PrintPanelDialog.h>
#include <platform/print/PrintPanelHost.h>
#include <platform/ui/ShownLayoutCheck.h>
#include <platform/ui/UserEvents.h>
#include <platform/ui/View.h>
#include <platform/ui/ViewTreeDump.h>
#include <platform/ui/Window.h>

#include <platform/core/SystemRoot.h>
#include <platform/core/Task.h>

#include <gtk/gtk.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>

#include <functional>
#include <optional>
#include <set>

extern char** environ;

using namespace calderin_test;

namespace {

[[maybe_unused]] auto* const g_environment = ::testing::AddGlobalTestEnvironment(new platform::ui::gtk::test::WindowedEnvironment);

// Two small panes of the machine's resources, as the plug-in finds them by their layout names.
constexpr const char* printSettingsPane = R"(<layout>
  <TestPaneView identifier="pane" frame="0 0 420 180">
    <TextField identifier="qualityLabel" editable="false" stringValue="Quality:" frame="10 140 90 20"/>
    <PopUpButton identifier="quality" frame="110 136 200 26"/>
    <Button identifier="borderless" title="Borderless printing" buttonType="checkBox" frame="10 100 220 20"/>
    <Box identifier="paper" title="Paper" frame="10 10 400 80">
      <TextField identifier="note" editable="false" stringValue="Plain paper, A4" frame="10 20 200 20"/>
    </Box>
  </TestPaneView>
</layout>)";
constexpr const char* colourPane = R"(<layout>
  <TestPaneView identifier="pane" frame="0 0 420 180">
    <Button identifier="greyscale" title="Greyscale printing" buttonType="checkBox" frame="10 140 220 20"/>
    <Slider identifier="brightness" frame="10 100 300 24"/>
  </TestPaneView>
</layout>)";

// The window is drawn as the kit has it, and its screenshot is kept.
void expectShownAsTheKit(platform::ui::Window& window, const std::string& name)
{
    ASSERT_TRUE(platform::ui::gtk::test::waitUntilShown(window));
    auto shown = platform::ui::Backend::current()->shownOutline(window);
    ASSERT_TRUE(shown) << shown.error().describe();
    EXPECT_EQ(*shown, platform::ui::outlineViewTree(window));
    EXPECT_TRUE(platform::ui::gtk::test::keepScreenshot(window, name));
}

TEST(PrintPanelDialogWindowed, ThePanesShowAsTheKitHasThemAndPrintGoesThroughGtk)
{
    PrivateCupsServer server;
    ASSERT_TRUE(server.isReady());
    const std::string ppd = SUITE_SOURCE_DIR "/platform/print/tests/data/model7.ppd";
    ASSERT_TRUE(server.addQueue("Desk_7", "Desk printer", "Room 12", ppd));
    ASSERT_TRUE(server.addQueue("Hall_9", "Hall printer", "Hall", ppd));
    ASSERT_TRUE(server.pause("Desk_7")) << "the job stays to be found";
    DriverSandbox sandbox;
    registerPaneTestClasses();
    sandbox.writePlugInBundle({ { "PrintSetting_C208.layout", printSettingsPane }, { "ColorManagement_C208.layout", colourPane } });
    ScopedModelData model(standardModelData());
    const auto page = sandbox.host("/private/tmp/page.txt");
    writeFile(page, "one page of text\n");

    auto queues = platform::print::PrintPanelDialog::serverQueues();
    EXPECT_EQ(queues, (std::vector<std::string> { "Desk_7", "Hall_9" }));
    auto opened = platform::print::PrintPanelDialog::open(
        { "Desk_7", std::string(SUITE_BUNDLE_DIR) + "/Calderin.plugin" }, queues, page);
    ASSERT_TRUE(opened) << opened.error().describe();
    auto& dialog = **opened;
    auto& host = dialog.host();
    auto& window = host.window();
    expectShownAsTheKit(window, "PrintPanel");

    // The other pane, chosen in GTK's own list.
    auto* area = window.findView("paneArea");
    ASSERT_TRUE(area && area->subviews().size() == 1) << platform::ui::dumpViewTree(window);
    auto first = area->subviews().front();
    auto* panes = static_cast<GtkWidget*>(platform::ui::gtk::shownWidget(window, "pane"));
    ASSERT_TRUE(panes && GTK_IS_DROP_DOWN(panes));
    gtk_drop_down_set_selected(GTK_DROP_DOWN(panes), 1);
    platform::RunLoop::main().runUntilIdle();
    ASSERT_EQ(area->subviews().size(), 1u);
    EXPECT_NE(area->subviews().front(), first) << "the Colour pane took the place of the first";
    expectShownAsTheKit(window, "PrintPanel-Colour");

    // A page range the dialog refuses: said in red beside Print, on two lines where it needs them.
    ASSERT_TRUE(platform::ui::UserEvents::typeText(window, "firstPage", "4"));
    ASSERT_TRUE(platform::ui::UserEvents::typeText(window, "lastPage", "2"));
    ASSERT_TRUE(platform::ui::UserEvents::click(window, "print"));
    EXPECT_FALSE(dialog.outcome());
    expectShownAsTheKit(window, "PrintPanel-Refused");
    EXPECT_EQ(platform::ui::shownLayoutProblems(window), std::vector<std::string> {})
        << "the refusal as a person sees it";
    ASSERT_TRUE(platform::ui::UserEvents::typeText(window, "firstPage", ""));
    ASSERT_TRUE(platform::ui::UserEvents::typeText(window, "lastPage", ""));

    // Copies typed into GTK's entry, then Print clicked through GTK.
    auto* copies = static_cast<GtkWidget*>(platform::ui::gtk::shownWidget(window, "copies"));
    ASSERT_TRUE(copies && GTK_IS_EDITABLE(copies));
    gtk_editable_set_text(GTK_EDITABLE(copies), "2");
    platform::RunLoop::main().runUntilIdle();
    ASSERT_TRUE(platform::ui::gtk::activateShownView(window, "print"));
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return dialog.outcome().has_value(); }, platform::ui::gtk::test::screenWait));
    EXPECT_EQ(dialog.outcome(), platform::print::PrintPanelDialog::Outcome::Printed) << platform::ui::dumpViewTree(*window.findView("status"));
    EXPECT_EQ(host.printSettings().get("com.apple.print.PrintSettings.PMCopies").toInteger(), 2);
    cups_job_t* jobs = nullptr;
    int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "Desk_7", 0, CUPS_WHICHJOBS_ACTIVE);
    bool found = false;
    for (int index = 0; index < count; ++index)
        found = found || jobs[index].id == dialog.job();
    cupsFreeJobs(count, jobs);
    EXPECT_TRUE(found) << "job " << dialog.job() << " is not on the queue";
}

// A queue made with another maker's PPD, which names no plug-in, on the screen: the dialog with the
// queue's own options, laid out for a person; and what it says of a document that is not there, red beside
// Print.
TEST(PrintPanelDialogWindowed, AQueueWithoutAPlugInShowsItsOwnOptionsAndAMissingDocumentIsSaid)
{
    PrivateCupsServer server;
    ASSERT_TRUE(server.isReady());
    ASSERT_TRUE(server.addQueue(
        "Office", "Office printer", "Room 3", SUITE_SOURCE_DIR "/print-dialog/tests/data/generic-office.ppd"));
    DriverSandbox sandbox;
    auto opened = platform::print::PrintPanelDialog::open(
        { "Office", {} }, { "Office" }, sandbox.host("/private/tmp/sample.pdf"));
    ASSERT_TRUE(opened) << opened.error().describe();
    auto& dialog = **opened;
    auto& window = dialog.host().window();
    EXPECT_EQ(dialog.status(), "The file sample.pdf cannot be found.");
    expectShownAsTheKit(window, "PrintPanel-QueueOptions");
    EXPECT_EQ(platform::ui::shownLayoutProblems(window), std::vector<std::string> {})
        << "the dialog as a person sees it";
}

TEST(PrintPanelDialogWindowed, TheClassicStatusDisplayAndTheSummaryShowThePrintersPaperAndTheChoices)
{
    StatusQueueRig rig(readText(SUITE_SOURCE_DIR "/rigs/printer-sim/fixtures/classic-printer.json"), SUITE_SOURCE_DIR,
        STATUS_COMMAND_FILTER, STATUS_VEKP_BACKEND);
    ASSERT_TRUE(rig.ready());
    DriverSandbox sandbox;
    sandbox.writePlugInBundle(plugInUIResources());
    ScopedModelData model(classicModelData());
    auto opened = platform::print::PrintPanelDialog::open(
        { StatusQueueRig::queueName, std::string(SUITE_BUNDLE_DIR) + "/Calderin.plugin" },
        { StatusQueueRig::queueName }, {});
    ASSERT_TRUE(opened) << opened.error().describe();
    auto& dialog = **opened;
    auto& host = dialog.host();
    auto& window = host.window();
    // Showing the print-setting pane asks the printer; its reply opens the status display.
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return shownStatusDisplay() != nullptr; }, std::chrono::minutes(2)));
    auto* display = shownStatusDisplay();
    ASSERT_TRUE(platform::ui::gtk::test::waitUntilShown(*display));
    EXPECT_TRUE(platform::ui::gtk::test::keepScreenshot(*display, "ClassicStatusDisplay"));
    EXPECT_EQ(platform::ui::shownLayoutProblems(*display), std::vector<std::string> {}) << "the status display as a person sees it";
    expectShownAsTheKit(window, "ClassicPrintSettings");

    ASSERT_TRUE(host.run("choose media 2")) << "glossy photo paper";
    ASSERT_TRUE(host.show(platform::print::PrintPanelHost::summaryPaneName));
    platform::RunLoop::main().runUntilIdle();
    ASSERT_NE(window.findView("summaryLines"), nullptr);
    expectShownAsTheKit(window, "ClassicSummary");
}

// The X window the process `pid` (by its _NET_WM_PID) put on the root window, once the X server says it
// has drawn into it what the caller looks for, and where it lies; the wait is for those events, `limit`
// only guards against a hang. The watch starts before the process does, so its window's creation and
// every drawing into it are seen.
class DrawnWindowWatch {
public:
    DrawnWindowWatch()
        : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display || !XDamageQueryExtension(m_display, &m_damageEvent, &m_damageError))
            return;
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
        XSync(m_display, False);
        m_ready = true;
    }
    ~DrawnWindowWatch()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool isReady() const { return m_ready; }
    Display* display() const { return m_display; }

    struct Place {
        ::Window window = 0;
        int x = 0, y = 0, width = 0, height = 0;
    };
    std::optional<Place> waitForDrawnWindowOf(pid_t pid, const std::function<bool(const Place&)>& drawn, std::chrono::seconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                // Every new window on the root is watched for drawing from its creation on.
                if (event.type == CreateNotify)
                    XDamageCreate(m_display, event.xcreatewindow.window, XDamageReportNonEmpty);
                if (event.type != m_damageEvent + XDamageNotify)
                    continue;
                auto* damage = reinterpret_cast<XDamageNotifyEvent*>(&event);
                XDamageSubtract(m_display, damage->damage, 0, 0);
                if (auto place = placeIfOf(damage->drawable, pid); place && drawn(*place))
                    return place;
            }
            pollfd watched { ConnectionNumber(m_display), POLLIN, 0 };
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            ::poll(&watched, 1, int(std::max<std::int64_t>(left.count(), 0)));
        }
        return std::nullopt;
    }

    // Whether the screen shows more than a ground in that rectangle (a button with its title, say).
    bool showsMoreThanAGround(int x, int y, int width, int height)
    {
        XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        if (!image)
            return false;
        std::set<unsigned long> colours;
        for (int row = 0; row < height; row += 2)
            for (int column = 0; column < width; column += 2)
                colours.insert(XGetPixel(image, column, row));
        XDestroyImage(image);
        return colours.size() > 2;
    }

private:
    std::optional<Place> placeIfOf(::Window window, pid_t pid)
    {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        const Atom pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
        bool owned = XGetWindowProperty(m_display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success
            && data && count == 1 && format == 32 && pid_t(*reinterpret_cast<unsigned long*>(data)) == pid;
        if (data)
            XFree(data);
        XWindowAttributes attributes;
        if (!owned || !XGetWindowAttributes(m_display, window, &attributes) || attributes.map_state != IsViewable)
            return std::nullopt;
        Place place { window, 0, 0, attributes.width, attributes.height };
        ::Window child;
        XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &place.x, &place.y, &child);
        return place;
    }

    Display* m_display = nullptr;
    int m_damageEvent = 0, m_damageError = 0;
    bool m_ready = false;
};

// A person's Print in the print-panel host, run as its own program on a display whose X server offers GL
// (GLX), under the renderer the program chooses itself: the job reaches the queue and the host ends with
// its number and status 0. The click goes through the X server once the host's window has drawn itself.
TEST(PrintPanelDialogWindowed, APersonsPrintOnADisplayWithGLEndsWithTheJobNumberAndStatusZero)
{
    PrivateCupsServer server;
    ASSERT_TRUE(server.isReady());
    ASSERT_TRUE(server.addQueue("Desk_7", "Desk printer", "Room 12", SUITE_SOURCE_DIR "/platform/print/tests/data/model7.ppd"));
    ASSERT_TRUE(server.pause("Desk_7")) << "the job stays to be found";
    DriverSandbox sandbox;
    sandbox.writePlugInBundle(plugInUIResources());
    ScopedFixtureFile fixture("classic-model.plist");
    const auto page = sandbox.host("/private/tmp/page.txt");
    writeFile(page, "one page of text\n");

    DrawnWindowWatch watch;
    ASSERT_TRUE(watch.isReady()) << "no X display with the Damage extension";
    int opcode, event, error;
    ASSERT_TRUE(XQueryExtension(watch.display(), "GLX", &opcode, &event, &error)) << "the display offers no GL";

    // The environment a person's session has: no renderer chosen, GL not turned off.
    std::map<std::string, std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        std::string_view line(*entry);
        auto equals = line.find('=');
        if (equals != std::string_view::npos)
            environment.emplace(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
    }
    environment.erase("GSK_RENDERER");
    environment.erase("GDK_DEBUG");
    // The GL driver GDK loads then leaves a block behind in a library it unloads at exit, which the leak
    // checker can neither name nor be told to pass over; this run's exit status is the program's own.
    if (environment.contains("ASAN_OPTIONS"))
        environment["ASAN_OPTIONS"] += ":detect_leaks=0";
    environment[platform::SystemRoot::environmentVariable] = platform::SystemRoot::root().string();

    platform::Task host;
    host.setExecutablePath(PRINT_PANEL_HOST);
    host.setArguments({ "--queue", "Desk_7", "--plug-in", std::string(SUITE_BUNDLE_DIR) + "/Calderin.plugin", "--file", page.string() });
    host.setEnvironment(environment);
    host.setStandardInput(platform::Task::Stream::Null);
    host.setStandardOutput(platform::Task::Stream::Pipe);
    host.setStandardError(platform::Task::Stream::Pipe);
    std::string said, complained;
    host.setOutputHandler([&](std::string_view chunk) { said.append(chunk); });
    host.setErrorHandler([&](std::string_view chunk) { complained.append(chunk); });
    host.setEndsWithParent(true);
    ASSERT_TRUE(host.launch(platform::RunLoop::current()));

    // Print stands at the window's lower right, 20 points in and 14 up, 90 by 24.
    auto printAt = [](const DrawnWindowWatch::Place& place) { return std::pair { place.x + place.width - 20 - 90, place.y + place.height - 14 - 24 }; };
    auto shown = watch.waitForDrawnWindowOf(
        host.processIdentifier(),
        [&](const DrawnWindowWatch::Place& place) {
            auto [left, top] = printAt(place);
            return watch.showsMoreThanAGround(left + 4, top + 4, 82, 16);
        },
        std::chrono::minutes(2));
    if (!shown)
        host.terminate();
    ASSERT_TRUE(shown) << "the host's window never showed its Print button: " << complained;
    const int x = printAt(*shown).first + 45;
    const int y = printAt(*shown).second + 12;
    XTestFakeMotionEvent(watch.display(), -1, x, y, CurrentTime);
    XTestFakeButtonEvent(watch.display(), 1, True, CurrentTime);
    XTestFakeButtonEvent(watch.display(), 1, False, CurrentTime);
    XFlush(watch.display());

    if (!platform::RunLoop::current().runUntil([&] { return host.hasTerminated(); }, std::chrono::minutes(2)))
        host.terminate();
    ASSERT_TRUE(host.hasTerminated());
    EXPECT_FALSE(host.terminatedBySignal()) << "signal " << host.terminationSignal() << "\n" << complained;
    EXPECT_EQ(host.exitStatus(), 0) << complained;
    ASSERT_TRUE(said.starts_with("job ")) << said << complained;
    const int job = std::atoi(said.c_str() + 4);
    cups_job_t* jobs = nullptr;
    int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "Desk_7", 0, CUPS_WHICHJOBS_ACTIVE);
    bool found = false;
    for (int index = 0; index < count; ++index)
        found = found || jobs[index].id == job;
    cupsFreeJobs(count, jobs);
    EXPECT_TRUE(found) << "job " << job << " is not on the queue";
}

} // namespace
