#include <finish/ZULTQoggerEnqueteSheetController.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULModelINIManager.h>

#include <tessel/QBLog.h>

#include <platform/core/Bundle.h>
#include <platform/core/SystemRoot.h>
#include <platform/ui/OutletBinder.h>
#include <platform/ui/View.h>

namespace {
std::optional<std::string> testText(std::optional<std::string> text)
{
    return QBDebugObjectExtension::shared().isDebugMode() && text && !text->empty() ? text : std::nullopt;
}
}

ZULTQoggerEnqueteSheetController::~ZULTQoggerEnqueteSheetController() = default;

std::shared_ptr<ZULTQoggerEnqueteSheetController> ZULTQoggerEnqueteSheetController::initWithSerialID(const std::string& serialID)
{
    auto sheet = make<ZULTQoggerEnqueteSheetController>();
    sheet->m_serialID = testText(QBDebugObjectExtension::shared().tqSerialID()).value_or(serialID);
    auto path = platform::SystemRoot::resolve(pluginPath);
    auto bundle = platform::Bundle::open(path);
    auto object = bundle ? (*bundle)->createPrincipalObject(interfaceClassName) : platform::Expected<platform::Ref<platform::Object>>(bundle.error());
    auto* plugin = object ? dynamic_cast<TQEnqueteInterface*>(object->get()) : nullptr;
    if (!plugin) {
        QBLog::sharedObject()->writeLog("TQEnquete.plugin failed to be loaded.");
        return nullptr;
    }
    sheet->m_plugin = platform::Ref<TQEnqueteInterface>::retained(plugin);
    std::string deviceID = testText(QBDebugObjectExtension::shared().tqDeviceID()).value_or("");
    if (deviceID.empty()) {
        auto resources = ZULCDResourceManager::sharedManager();
        auto model = resources ? resources->modelManager() : nullptr;
        deviceID = model && model->deviceID() ? *model->deviceID() : "";
    }
    if (!plugin->initWithMode(1, deviceID, sheet->m_serialID, pluginPath)) {
        QBLog::sharedObject()->writeLog("TQEnquete.plugin failed to be loaded.");
        return nullptr;
    }
    plugin->setDelegate(std::static_pointer_cast<TQEnqueteDelegate>(sheet));
    return sheet;
}

void ZULTQoggerEnqueteSheetController::bindOutlets(platform::ui::OutletBinder& binder)
{
    binder.bind("enqueteView", m_enqueteView)
        .bind("nextButton", m_nextButton)
        .bind("cancelButton", m_cancelButton)
        .action("nextButtonDidClicked", [this](platform::ui::UIObject&) { nextButtonDidClicked(); })
        .action("cancelButtonDidClicked", [this](platform::ui::UIObject&) { cancelButtonDidClicked(); });
}

void ZULTQoggerEnqueteSheetController::windowDidLoad()
{
    ZULBaseSheetController::windowDidLoad();
    transitView();
    updateControls();
}

void ZULTQoggerEnqueteSheetController::updateControls()
{
    if (!m_plugin || !m_nextButton || !m_cancelButton)
        return;
    m_cancelButton->setHidden(!m_plugin->hasPreviousPage());
    m_nextButton->setEnabled(m_plugin->canGoNextPage());
    m_cancelButton->setEnabled(m_plugin->canGoPreviousPage());
    m_nextButton->setTitle(m_plugin->stringForNext());
    m_cancelButton->setTitle(m_plugin->stringForCancel());
}

void ZULTQoggerEnqueteSheetController::transitView()
{
    if (!m_plugin || !m_enqueteView)
        return;
    auto shown = m_enqueteView->subviews();
    for (const auto& view : shown)
        view->removeFromSuperview();
    if (auto page = m_plugin->view())
        m_enqueteView->addSubview(page);
}

void ZULTQoggerEnqueteSheetController::nextButtonDidClicked()
{
    if (!m_plugin)
        return;
    m_plugin->gotoNextPage();
    if (m_endSheet) {
        endSheetWithReturnCode(1);
        return;
    }
    transitView();
    updateControls();
}

void ZULTQoggerEnqueteSheetController::cancelButtonDidClicked()
{
    if (!m_plugin)
        return;
    m_plugin->gotoPreviousPage();
    if (m_endSheet) {
        endSheetWithReturnCode(0);
        return;
    }
    transitView();
    updateControls();
}

void ZULTQoggerEnqueteSheetController::viewDidCancel(TQEnqueteInterface&)
{
    m_endSheet = true;
    if (auto delegate = m_delegate.lock())
        delegate->tqoggerEnqueteSheetDidCancel(*this);
}

void ZULTQoggerEnqueteSheetController::viewDidFinish(const platform::Value& answers, TQEnqueteInterface&)
{
    m_endSheet = true;
    if (auto delegate = m_delegate.lock())
        delegate->tqoggerEnqueteSheetDidFinish(answers, *this);
}
