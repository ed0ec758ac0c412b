// The workspace over the desktop: the opener, bundle programs, and the desktop's events.
#include <platform/ui/Workspace.h>

#include <platform/ui/Application.h>
#include <platform/ui/Window.h>

#include <platform/core/Bundle.h>
#include <platform/core/NotificationCenter.h>
#include <platform/core/Opener.h>
#include <platform/core/RunLoop.h>
#include <platform/core/Task.h>
#include <platform/core/TestHook.h>
#include <platform/system/DesktopEvents.h>

namespace platform::ui {

namespace {

// A test's opener, which takes every request; none in programs.
std::shared_ptr<Workspace::Opener> testOpener()
{
    // A hook that is set but holds an empty function counts as none, so callers can call the
    // result without a further test.
    auto opener = TestHook<Workspace::Opener>::current();
    return opener && *opener ? opener : nullptr;
}

} // namespace

Workspace& Workspace::shared()
{
    // Never destroyed, so that its watches never outlive what they watch with at exit.
    static auto* workspace = new Workspace;
    return *workspace;
}

Workspace::~Workspace() = default;

bool Workspace::openURL(const URL& url)
{
    // Recorded before the attempt, so requests that are refused are listed too.
    m_opened.push_back(url.toString());
    if (const auto test = testOpener())
        return (*test)(url.toString());
    return platform::Opener::shared()->open(url);
}

bool Workspace::openURL(const std::string& url)
{
    auto parsed = URL::parse(url);
    if (!parsed) {
        // Text that does not parse is still recorded and shown to a test's opener, but it is not
        // passed to the desktop. Without a test it gives false.
        m_opened.push_back(url);
        const auto test = testOpener();
        return test ? (*test)(url) : false;
    }
    return openURL(*parsed);
}

bool Workspace::launchApplication(const std::string& bundleIdentifier)
{
    m_launched.push_back(bundleIdentifier);
    if (const auto test = testOpener())
        return (*test)(bundleIdentifier);
    auto main = Bundle::main();
    // The running program can only be brought forward, not started a second time.
    if (main && main->identifier() == bundleIdentifier) {
        activateIgnoringOtherApps();
        return true;
    }
    // The desktop starts nothing by an identifier it does not know.
    return false;
}

Expected<void> Workspace::launchApplicationAtPath(const std::string& bundlePath, const std::vector<std::string>& arguments)
{
    m_launched.push_back(bundlePath);
    auto bundle = Bundle::withPath(bundlePath);
    // A path that is no bundle and a bundle without a program end in the same error.
    auto program = bundle ? bundle->executablePath() : std::nullopt;
    if (!program)
        return Error("platform.workspace", 1, bundlePath + " is not an application with a program");
    // Shared so that the termination handler can own the task, which must outlive this function.
    // The handler lies inside the task and holds it, a cycle that lasts until the process ends and
    // the handler lets go.
    auto task = std::make_shared<Task>();
    task->setExecutablePath(program->string());
    task->setArguments(arguments);
    task->setStandardInput(Task::Stream::Null);
    if (auto launched = task->launch(RunLoop::main()); !launched)
        return launched.error();
    // The Task lets go of the process when it goes; its end is the application's own business.
    task->setTerminationHandler([task](const Task&) mutable { task.reset(); });
    // Reached only after a successful launch, so observers do not hear of failed ones.
    NotificationCenter::defaultCenter().post(didLaunchApplicationNotification, {},
        Value::dictionary({ { "NSApplicationBundleIdentifier", bundle->identifier() }, { "NSApplicationPath", bundlePath } }));
    return {};
}

void Workspace::activateIgnoringOtherApps()
{
    auto& application = Application::shared();
    application.activate(true);
    // Activating alone does not order windows, so the key window, if there is one, is brought
    // forward as well.
    if (auto key = application.keyWindow())
        key->makeKeyAndOrderFront();
}

Expected<void> Workspace::watchVolumeMounts()
{
    // The lock covers both test and start, so two callers cannot set up two watches. Later calls
    // succeed without doing anything, and a failed start leaves m_volumes empty, so it can be
    // tried again.
    std::lock_guard lock(m_watchMutex);
    if (m_volumes)
        return {};
    auto watch = DesktopEvents::watchVolumes(RunLoop::main(), [](const std::string& mountPoint) {
        NotificationCenter::defaultCenter().post(didMountNotification, {}, Value::dictionary({ { devicePathKey, mountPoint } }));
    });
    if (!watch)
        return watch.error();
    m_volumes = std::move(watch.value());
    return {};
}

// Works like watchVolumeMounts(), under the same lock but with its own watch. One callback serves
// both events: true posts the sleep notification and false the wake one.
Expected<void> Workspace::watchSleepAndWake()
{
    std::lock_guard lock(m_watchMutex);
    if (m_power)
        return {};
    auto watch = DesktopEvents::watchPower(RunLoop::main(), [](bool sleeping) {
        NotificationCenter::defaultCenter().post(sleeping ? willSleepNotification : didWakeNotification);
    });
    if (!watch)
        return watch.error();
    m_power = std::move(watch.value());
    return {};
}

// Forgets the recorded requests only; watches already started go on.
void Workspace::reset()
{
    m_opened.clear();
    m_launched.clear();
}

} // namespace platform::ui
