// The main window's controller.
#include <booklampui/CMainUIController.h>

#include <booklamp/CModelInfoManager.h>
#include <booklamp/UUtilityClass.h>

#include <platform/ui/Application.h>

// Runs the main window: it fits the localized texts into their fields, shows or hides the search
// field by manual type, and passes the typed search word to the model manager. bindOutlets() has
// to come before awakeFromNib(), which uses the outlets unchecked. After that, a search
// notification decides whether the field is visible, edits store the shortened word, and Return
// starts the HTML manual search. The two text helpers at the top also serve the product sheet.
std::string BLLocalizedText(std::string_view key)
{
    return UUtilityClass::getLocalizeString(key).value_or("");
}

// getBestFontSize chooses the size: a name of 20 characters, each one em wide, comes down from 35
// to 24 to fit 497 points.
platform::ui::Font BLArialFontFitting(std::string_view text, double startSize, double maximumWidth)
{
    float size = static_cast<float>(UUtilityClass::getBestFontSize(text, startSize, maximumWidth));
    return platform::ui::Font::named("Arial", size);
}

CMainUIController::CMainUIController()
    : WindowController("MainWindow")
{
    m_modelInfo = CModelInfoManager::sharedManager()->mModelInfo();
    // With no model there is nothing to show: the alert comes first, then the application is told
    // to end, but construction still completes.
    if (m_modelInfo.empty()) {
        UUtilityClass::showNoManualAlert();
        platform::ui::Application::shared().terminate();
    }
}

CMainUIController::~CMainUIController() = default;

void CMainUIController::bindOutlets(platform::ui::OutletBinder& binder)
{
    binder.bind("mSelectProductButton", m_selectProductButton)
        .bind("mSelectedProductTextField", m_selectedProductTextField)
        .bind("mReadTextField", m_readTextField)
        .bind("mSearchField", m_searchField)
        .action("clickSelectProductButton", [this](platform::ui::UIObject&) { clickSelectProductButton(); })
        .action("terminateApplication", [this](platform::ui::UIObject&) { terminateApplication(); });
}

void CMainUIController::awakeFromNib()
{
    m_mainWindow->setTitle(BLLocalizedText("STR2"));

    std::string name = UUtilityClass::displayNameOfDriverName(CModelInfoManager::sharedManager()->mCurrentDriverName());
    m_selectedProductTextField->setFont(BLArialFontFitting(name, 35, 497));
    m_selectedProductTextField->setStringValue(name);

    std::string instruction = BLLocalizedText("STR3");
    m_readTextField->setFont(BLArialFontFitting(instruction, 22, 660));
    m_readTextField->setStringValue(instruction);

    std::string selectTitle = BLLocalizedText("STR4");
    m_selectProductButton->setFont(BLArialFontFitting(selectTitle, 15, 130));
    m_selectProductButton->setTitle(selectTitle);

    // Created only now because the callback touches m_searchField, which is not bound before.
    m_searchObservation = std::make_unique<BLObservation>(BLLauncherNotifications::displaySearchControll,
        [this](const platform::Notification& n) { displaySearchControll(n); });

    platform::Value list = UUtilityClass::getManualButtonInfoArray();
    std::optional<std::string> firstType;
    if (!list.empty() && list.at(0).get("ManualButtonType").isString())
        firstType = list.at(0).get("ManualButtonType").asString();
    // Without a first entry, or with a type that is no string, this hides the field.
    changeDisplaySearchControl(firstType);
    m_searchField->setDelegate(weak_from_this());
}

void CMainUIController::clickSelectProductButton()
{
    if (m_selectProductWindow && m_mainWindow)
        platform::ui::Application::shared().beginSheet(m_selectProductWindow, *m_mainWindow);
}

void CMainUIController::terminateApplication()
{
    auto& application = platform::ui::Application::shared();
    if (m_mainWindow) {
        // A sheet still attached is ended and hidden before the application is told to terminate.
        if (auto sheet = m_mainWindow->attachedSheet()) {
            application.endSheet(*sheet);
            sheet->orderOut();
        }
    }
    application.terminate();
}

void CMainUIController::clickSearchButton()
{
    UUtilityClass::OpenHTMLManual();
}

void CMainUIController::displaySearchControll(const platform::Notification& notification)
{
    platform::Value type = notification.userInfo.get("ManualButtonType");
    changeDisplaySearchControl(type.isString() ? std::optional<std::string>(type.asString()) : std::nullopt);
}

void CMainUIController::changeDisplaySearchControl(const std::optional<std::string>& manualType)
{
    if (manualType && *manualType == "useghtml") {
        m_searchField->setHidden(false);
        m_searchField->becomeFirstResponder();
    } else {
        m_searchField->setHidden(true);
    }
}

// Counts UTF-16 units over UTF-8 bytes and stops after the last whole character that fits. For
// "ab" and a four-byte character with a limit of 3, units is 2 and 2 more are needed, so the
// result is "ab".
std::string CMainUIController::cutToUTF16Units(const std::string& text, std::size_t limit)
{
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length; a stray continuation byte, 0x80 to 0xBF, counts
        // as one.
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        std::size_t needed = length == 4 ? 2 : 1;
        if (units + needed > limit || i + length > text.size())
            break;
        units += needed;
        i += length;
    }
    return text.substr(0, i);
}

void CMainUIController::controlTextDidChange(platform::ui::TextField& field)
{
    std::string text = field.stringValue();
    std::string cut = cutToUTF16Units(text, searchWordLimit);
    // The cut is a prefix of the text, so equal sizes mean equal texts, and the field is written
    // only when something was dropped.
    if (cut.size() != text.size())
        field.setStringValue(cut);
    CModelInfoManager::sharedManager()->setCurrentSearchWord(cut);
}

void CMainUIController::controlTextDidEndEditing(platform::ui::TextField&, platform::ui::TextMovement movement)
{
    if (m_searchField->isHidden())
        return;
    if (movement == platform::ui::TextMovement::Return)
        clickSearchButton();
}
