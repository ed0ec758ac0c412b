// The product selection sheet.
#include <booklampui/CSelectProductUIController.h>

#include <booklampui/BLLauncherNotifications.h>
#include <booklampui/CMainUIController.h>

#include <booklamp/CAppletLogManager.h>
#include <booklamp/CModelInfoManager.h>
#include <booklamp/UUtilityClass.h>

#include <platform/ui/Application.h>

#include <algorithm>

// Lets the user pick another product in a sheet of the main window. The table shows display names
// from an array filled once at construction; OK turns the chosen name back into its driver name,
// makes it the current model and then tells the other views by notification. Both buttons end in
// closeSheet(), which also puts the selection back on the current model.
CSelectProductUIController::CSelectProductUIController()
    : WindowController("SelectProduct")
    , m_productArray(getInitialProductArray())
{
}

// Keys become display names and their order is turned round: A, B__1, C gives C, B/1, A. Row
// numbers index this array, so its order is the table's order.
std::vector<std::string> CSelectProductUIController::getInitialProductArray()
{
    std::vector<std::string> names;
    for (const auto& key : CModelInfoManager::sharedManager()->mModelInfo().keys())
        names.push_back(UUtilityClass::displayNameOfDriverName(key));
    return UUtilityClass::getReverseArray(std::move(names));
}

void CSelectProductUIController::bindOutlets(platform::ui::OutletBinder& binder)
{
    binder.bind("mOKButton", m_okButton)
        .bind("mCancelButton", m_cancelButton)
        .bind("mProductTable", m_productTable)
        .action("clickOKButton", [this](platform::ui::UIObject&) { clickOKButton(); })
        .action("clickCancelButton", [this](platform::ui::UIObject&) { clickCancelButton(); });
}

void CSelectProductUIController::awakeFromNib()
{
    m_selectProductWindow->setTitle(BLLocalizedText("STR4"));
    for (auto& [button, key] : {std::pair {m_okButton, "STR0"}, std::pair {m_cancelButton, "STR1"}}) {
        std::string title = BLLocalizedText(key);
        button->setFont(BLArialFontFitting(title, 13, 135));
        button->setTitle(title);
    }
    m_productTable->setDataSource(weak_from_this());
    m_productTable->reloadData();
    selectCurrentModel();
}

// A current model not in the array falls back to row 0; an empty array leaves the selection alone.
void CSelectProductUIController::selectCurrentModel()
{
    if (m_productArray.empty())
        return;
    const std::string current = UUtilityClass::displayNameOfDriverName(CModelInfoManager::sharedManager()->mCurrentDriverName());
    auto at = std::find(m_productArray.begin(), m_productArray.end(), current);
    m_productTable->selectRowIndexes({ at == m_productArray.end() ? 0 : static_cast<std::size_t>(at - m_productArray.begin()) });
}

platform::Value CSelectProductUIController::objectValue(platform::ui::TableView&, const platform::ui::TableColumn&, std::size_t row)
{
    return row < m_productArray.size() ? platform::Value(m_productArray[row]) : platform::Value();
}

void CSelectProductUIController::closeSheet()
{
    platform::ui::Application::shared().endSheet(*m_selectProductWindow);
    m_selectProductWindow->orderOut();
    // Opened again, it shows the model the main window shows, whatever was chosen and cancelled.
    selectCurrentModel();
}

void CSelectProductUIController::clickCancelButton()
{
    closeSheet();
}

void CSelectProductUIController::clickOKButton()
{
    std::int64_t row = m_productTable->selectedRow();
    // A negative row is ruled out before the cast to an unsigned type.
    if (row >= 0 && static_cast<std::size_t>(row) < m_productArray.size()) {
        const std::string& displayName = m_productArray[static_cast<std::size_t>(row)];
        std::string key = UUtilityClass::driverNameOfDisplayName(displayName);
        auto model = CModelInfoManager::sharedManager();
        // Confirming the current model posts and counts nothing.
        if (key != model->mCurrentDriverName()) {
            // Comes first, because the button list read below is that of the current model.
            model->setCurrentDriverNameAndDeviceID(key);
            // Set before the posts, as the buttons compare their order with it when drawing.
            model->setManualButtonFocus(0);
            if (m_selectedProductTextField) {
                m_selectedProductTextField->setFont(BLArialFontFitting(displayName, 35, 497));
                m_selectedProductTextField->setStringValue(displayName);
            }
            platform::Value list = UUtilityClass::getManualButtonInfoArray();
            platform::Value userInfo = BLLauncherNotifications::descriptionUserInfo(list.at(0));
            auto& center = platform::NotificationCenter::defaultCenter();
            center.post(std::string(BLLauncherNotifications::drawManualDescription), {}, userInfo);
            // The main window key makes the buttons load the new model's entries; without it they
            // would only repaint the old ones.
            center.post(std::string(BLLauncherNotifications::redrawButton), {},
                platform::Value::dictionary({{std::string(BLLauncherNotifications::redrawMainWindowKey), "YES"}}));
            center.post(std::string(BLLauncherNotifications::displaySearchControll), {}, userInfo);
            CModelInfoManager::setProductLaunchHistory(key);
            CAppletLogManager::sharedManager()->countupLaunch();
        }
    }
    // Reached from each branch, also when no valid row was selected.
    closeSheet();
}
