/*
 * Ends the run with a closing page and two pages that each hand over to another application. The
 * closing page's tick box decides the title of the Next button, whether the model's completion
 * address is opened, and the checkUpdatedSoftware flag left in the shared caches. A launch page
 * gets its application path in initializeViewController(), which must come before isSkipView() and
 * loadViewDidCall(), because both read it. It then hides the assistant's window, opens the
 * application and finishes when the task controller calls back. The pages follow each other as 67,
 * 68, 69 and 70, unless a test-mode result leads to 71.
 */
#include <finish/ZULCompletionPages.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULAppManager.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULModelINIManager.h>
#include <torvane/ZULSequenceCaches.h>
#include <torvane/ZULSequenceManager.h>

#include <install/ZULSystemPaths.h>
#include <install/ZULTaskController.h>

#include <hostprobe/QBSystemNetworkEnvironment.h>

#include <tessel/QBLog.h>

#include <platform/core/Bundle.h>
#include <platform/core/RunLoop.h>
#include <platform/ui/Image.h>
#include <platform/ui/OutletBinder.h>
#include <platform/ui/Workspace.h>

namespace {
ZULSequenceCaches& caches() { return ZULSequenceManager::sharedManager()->sequenceCaches(); }
QBDebugObjectExtension settings() { return QBDebugObjectExtension::shared(); }
std::shared_ptr<ZULCDResourceManager> resources() { return ZULCDResourceManager::sharedManager(); }
std::shared_ptr<ZULModelINIManager> model()
{
    // Null without a resource manager, so callers have to test the result before asking for a
    // model setting.
    auto shared = resources();
    return shared ? shared->modelManager() : nullptr;
}
std::string text(const char* key, const char* section) { return ZULBaseViewController::localizedString(key, section); }
// The successor of a launch page: `next`, or the end of the run with a test-mode result other than 0.
unsigned launchSuccessor(unsigned sequence, unsigned next)
{
    // A result of -1 means that none is set for the page. For page 67 with successor 68, the
    // results -1 and 0 both give 68, and a result of 1 gives 71.
    auto result = settings().result(sequence);
    return result != -1 && result != 0 ? 71 : next;
}
}

// Page 67.

void ZULCompletionViewController::initializeViewController()
{
    ZULSingleWebViewController::initializeViewController();
    setTitle(text("TITLE", "Finish"));
}

void ZULCompletionViewController::bindOutlets(platform::ui::OutletBinder& binder)
{
    ZULSingleWebViewController::bindOutlets(binder);
    binder.bind("titleImageView", m_titleImageView)
        .bind("titleTextField", m_titleTextField)
        .bind("softwareUpdateCheckBoxButton", m_softwareUpdateCheckBoxButton)
        .action("checkBoxButtonDidClick", [this](platform::ui::UIObject&) { checkBoxButtonDidClick(); });
}

void ZULCompletionViewController::loadViewDidCall()
{
    ZULSingleWebViewController::loadViewDidCall();
    if (settings().willSkipView(67) || !view())
        return;
    auto shared = resources();
    // The ink-subscription banner goes first. The medium's own closing page is shown when no
    // banner address was stored, and with neither the web view is left as it is.
    if (const auto& banner = caches().tintflowBannerURL)
        loadHTMLWithURL(*banner);
    else if (auto page = shared ? shared->preferredHTMLPathForName("ts_end.htm") : std::nullopt)
        loadHTMLWithPath(*page);
    m_titleTextField->setStringValue(text("TITLE2", "ConnectedGoEnd"), 102);
    m_softwareUpdateCheckBoxButton->setTitle(text("CKB_Exp1", "Finish"), 1);
    auto picture = shared ? shared->iconPathForName("ei_title.png") : std::nullopt;
    // The error made here gives both branches one type. A missing path and a file that does not
    // load then end at the same test, and the page simply keeps its picture as it was.
    auto image = picture ? platform::ui::Image::fromFile(*picture) : platform::Error("platform.ui.image", 1, "none");
    if (image)
        m_titleImageView->setImage(*image);
}

// The tick changes what nextButtonTitle() returns, so the change is reported for the title to be
// asked for again.
void ZULCompletionViewController::checkBoxButtonDidClick() { viewControllerDidChange(); }

std::string ZULCompletionViewController::nextButtonTitle()
{
    // The button is null until the outlets are bound. Until then the box counts as not ticked and
    // the title is that of Finish.
    bool ticked = m_softwareUpdateCheckBoxButton && m_softwareUpdateCheckBoxButton->state() == platform::ui::ControlState::On;
    return text(ticked ? "BTN_Next" : "BTN_Finish", "Main");
}

void ZULCompletionViewController::willGoNext()
{
    bool ticked = m_softwareUpdateCheckBoxButton && m_softwareUpdateCheckBoxButton->state() == platform::ui::ControlState::On;
    // Without the tick the person is done, so the model's completion page is opened if it has one.
    // With the tick that page is left out and the flag below carries the choice on.
    if (!ticked) {
        auto manager = model();
        if (auto url = manager ? manager->setupCompleteUrl() : std::nullopt)
            platform::ui::Workspace::shared().openURL(*url);
    }
    caches().checkUpdatedSoftware = ticked;
}

unsigned ZULCompletionViewController::nextSequence() { return launchSuccessor(67, 68); }

// The launch pages.

ZULMonitoringApplicationViewController::~ZULMonitoringApplicationViewController() = default;

bool ZULMonitoringApplicationViewController::isSkipView()
{
    if (settings().willSkipView(sequence()) || !m_appPath)
        return true;
    std::error_code error;
    // With the error code overload a path that cannot be examined counts as absent, and the page
    // is skipped instead of an exception being thrown.
    return !std::filesystem::exists(*m_appPath, error);
}

void ZULMonitoringApplicationViewController::loadViewDidCall()
{
    ZULBaseViewController::loadViewDidCall();
    // The call is virtual, so the extra conditions of the subclasses count here too. A page that
    // should be skipped neither hides the window nor starts anything.
    if (isSkipView())
        return;
    ZULAppManager::sharedManager()->setWindowVisible(false);
    auto bundle = platform::Bundle::withPath(*m_appPath);
    auto identifier = bundle ? bundle->identifier() : std::string();
    m_taskController = std::make_shared<ZULTaskController>();
    // shared_from_this() yields the base class, hence the cast back in the callback. The cast is
    // valid because the pointer was made from a page of this class.
    std::weak_ptr<ZULBaseViewController> weak = shared_from_this();
    m_taskController->openApplication(m_appPath->string(), {}, identifier, [weak] {
        platform::RunLoop::main().post([weak] {
            auto page = std::static_pointer_cast<ZULMonitoringApplicationViewController>(weak.lock());
            if (!page || !page->m_taskController)
                return;
            // Dropping the controller first makes a second callback return at the test above, so
            // the page finishes once. Because this was posted, the controller is not destroyed
            // inside its own callback.
            page->m_taskController.reset();
            page->viewControllerDidFinish();
        });
    });
}

// Page 68.

std::optional<std::filesystem::path> ZULNorvoRegViewController::registrationProgramPath(
    const std::filesystem::path& root, const std::string& text)
{
    // System calls end a path at the first NUL character, so a text containing one would name a
    // different file from the one checked here.
    if (text.empty() || root.empty() || text.find('\0') != std::string::npos)
        return std::nullopt;
    std::filesystem::path relative(text);
    // For example, "Reg/A.app" passes, while "Reg/../../A.app" is refused because of its ".."
    // parts.
    for (const auto& part : relative)
        if (part == "..")
            return std::nullopt;
    // relative_path() drops a leading slash, so "/Reg/A.app" becomes Reg/A.app under the root.
    // With an absolute right-hand side the "/" operator would discard the root altogether.
    auto path = root / relative.relative_path();
    // A link inside the medium may not lead out of it either.
    std::error_code error;
    // weakly_canonical() follows the links in the part of the path that exists and accepts a
    // missing rest. A program that is absent therefore passes here, and isSkipView() deals with it
    // later.
    auto realRoot = std::filesystem::weakly_canonical(root, error);
    if (error)
        return std::nullopt;
    auto real = std::filesystem::weakly_canonical(path, error);
    if (error)
        return std::nullopt;
    // Whole path components are compared, not characters. With the root /Volumes/Disc, the path
    // /Volumes/Disc2/A.app stops at the second name and is refused, although its text begins with
    // the root's.
    auto [end, _] = std::mismatch(realRoot.begin(), realRoot.end(), real.begin(), real.end());
    if (end != realRoot.end())
        return std::nullopt;
    return path;
}

void ZULNorvoRegViewController::initializeViewController()
{
    ZULMonitoringApplicationViewController::initializeViewController();
    setTitle(text("TITLE", "Finish"));
    auto shared = resources();
    auto program = text("PATHEXE_M", "nReg_A");
    auto path = shared ? registrationProgramPath(shared->rootPath(), program) : std::nullopt;
    // An empty text means that no program is named, which is no error and is not logged. In both
    // cases the path stays empty and the page is skipped.
    if (!path && !program.empty())
        QBLog::sharedObject()->writeLog("E:the registration program is not inside the medium: " + program);
    setAppPath(path);
}

bool ZULNorvoRegViewController::isSkipView()
{
    return ZULMonitoringApplicationViewController::isSkipView() || !QBSystemNetworkEnvironment::isNetworkAvailable();
}

unsigned ZULNorvoRegViewController::nextSequence() { return launchSuccessor(68, 69); }

// Page 69.

void ZULSnapwellViewController::initializeViewController()
{
    ZULMonitoringApplicationViewController::initializeViewController();
    setTitle(text("TITLE", "Finish"));
    setAppPath(std::filesystem::path(ZULHostPath(applicationPath)));
}

bool ZULSnapwellViewController::isSkipView()
{
    auto manager = model();
    // The page is shown for a scan flag of exactly 2. Without a model manager the flag cannot be
    // read, so the page is skipped.
    return ZULMonitoringApplicationViewController::isSkipView() || !manager || manager->flagScanSpecial() != 2;
}

unsigned ZULSnapwellViewController::nextSequence() { return launchSuccessor(69, 70); }
