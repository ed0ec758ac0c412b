// The launcher's main interface and program entry.
#include <booklampui/BooklampMainInterface.h>

#include <booklampui/CBackgroundView.h>
#include <booklampui/CManualDescriptionView.h>

#include <booklamp/BooklampSettings.h>

#include <platform/ui/Alert.h>
#include <platform/ui/Application.h>
#include <platform/ui/ClassRegistry.h>
#include <platform/ui/Font.h>
#include <platform/ui/Layout.h>
#include <platform/ui/ViewTreeDump.h>

#include <iostream>
#include <mutex>
#include <string_view>

namespace {

const char* const buttonIdentifiers[] = {"button0", "button1", "button2", "button3", "button4"};

template <class Controller>
std::unique_ptr<CBaseButtonController> controllerFor(CMainUIController& main, std::size_t index)
{
    auto controller = std::make_unique<Controller>();
    if (auto window = main.mMainWindow()) {
        auto* view = window->findView<CBaseButtonView>(buttonIdentifiers[index]);
        if (view)
            controller->setButtonView(std::static_pointer_cast<CBaseButtonView>(view->shared_from_this()));
    }
    return controller;
}

} // namespace

void BooklampMainInterface::registerViewClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        auto& registry = platform::ui::ClassRegistry::shared();
        registry.add<CFirstButtonView>("CFirstButtonView", "View");
        registry.add<CSecondButtonView>("CSecondButtonView", "View");
        registry.add<CThirdButtonView>("CThirdButtonView", "View");
        registry.add<CFourthButtonView>("CFourthButtonView", "View");
        registry.add<CFifthButtonView>("CFifthButtonView", "View");
        registry.add<CManualDescriptionView>("CManualDescriptionView", "View");
        registry.add<CBackgroundView>("CBackgroundView", "View");
    });
}

void BooklampMainInterface::installWindowHooks()
{
    BooklampSettings::Overrides overrides;
    overrides.textMeasurer = &BooklampMainInterface::measureText;
    overrides.alertPresenter = [](const std::string& message, int style) {
        // Headless, nobody sees the alert; the message also goes to the error stream.
        std::cerr << "Booklamp: " << message << '\n';
        platform::ui::Alert alert;
        alert.setMessageText(message);
        alert.setStyle(style == 2 ? platform::ui::AlertStyle::Critical : platform::ui::AlertStyle::Warning);
        alert.runModal();
    };
    BooklampSettings::install(std::make_shared<BooklampSettings>(std::move(overrides)));
}

double BooklampMainInterface::measureText(std::string_view text, double size)
{
    return platform::ui::TextMeasure::size(text, platform::ui::Font::system(size)).width;
}

platform::Expected<std::unique_ptr<BooklampMainInterface>> BooklampMainInterface::load()
{
    registerViewClasses();
    auto interface = std::make_unique<BooklampMainInterface>();
    interface->m_delegate = std::make_shared<BooklampAppDelegate>();
    interface->m_mainController = std::make_shared<CMainUIController>();
    interface->m_selectController = std::make_shared<CSelectProductUIController>();
    auto& main = *interface->m_mainController;
    auto& select = *interface->m_selectController;
    if (auto loaded = main.loadLayoutIfNeeded(); !loaded)
        return loaded.error();
    if (auto loaded = select.loadLayoutIfNeeded(); !loaded)
        return loaded.error();

    interface->m_buttonControllers = {controllerFor<CFirstButtonController>(main, 0),
        controllerFor<CSecondButtonController>(main, 1), controllerFor<CThirdButtonController>(main, 2),
        controllerFor<CFourthButtonController>(main, 3), controllerFor<CFifthButtonController>(main, 4)};

    main.setSelectProductWindow(select.window());
    select.setSelectedProductTextField(main.mSelectedProductTextField());
    interface->m_delegate->setWindow(main.mMainWindow());
    main.mMainWindow()->setDelegate(interface->m_delegate);

    main.awakeFromNib();
    select.awakeFromNib();

    auto& application = platform::ui::Application::shared();
    application.setDelegate(interface->m_delegate);
    if (main.layout()) {
        if (auto menu = std::dynamic_pointer_cast<platform::ui::Menu>(main.layout()->outlet("mainMenu")))
            application.setMainMenu(menu);
    }
    return interface;
}

CBaseButtonView* BooklampMainInterface::buttonView(std::size_t index) const
{
    return index < m_buttonControllers.size() && m_buttonControllers[index] ? m_buttonControllers[index]->mButtonView().get()
                                                                         : nullptr;
}

int BooklampApplicationMain(int argc, char** argv, std::function<int(platform::ui::Window&)> shown)
{
    bool dump = false;
    for (int i = 1; i < argc; ++i)
        dump = dump || std::string_view(argv[i]) == "--dump";

    BooklampMainInterface::installWindowHooks();
    auto interface = BooklampMainInterface::load();
    if (!interface) {
        std::cerr << "Booklamp: " << interface.error().describe() << '\n';
        return 1;
    }
    auto& application = platform::ui::Application::shared();
    // No manual at all: the alert was shown and the application asked to end.
    if (application.isTerminated())
        return 0;
    auto window = (*interface)->mainController()->mMainWindow();
    window->makeKeyAndOrderFront();
    if (dump) {
        application.finishLaunching();
        std::cout << platform::ui::dumpViewTree(*window);
        return 0;
    }
    if (shown) {
        application.finishLaunching();
        return shown(*window);
    }
    application.run();
    return 0;
}
