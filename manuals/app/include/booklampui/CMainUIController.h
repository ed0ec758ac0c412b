// The main window's controller: the model name and instruction texts, the product selection button, the
// search field (shown while the focused manual is the HTML one, cut to 256 characters) and termination.
//
// Made before its window is loaded: with no installed manual at all it shows the no-manual alert and asks
// the application to terminate. awakeFromNib() runs once the layout is loaded and the sheet is connected.
#pragma once

#include <booklampui/BLLauncherNotifications.h>

#include <platform/core/Value.h>
#include <platform/ui/Button.h>
#include <platform/ui/SearchField.h>
#include <platform/ui/TextField.h>
#include <platform/ui/Window.h>
#include <platform/ui/WindowController.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

class CMainUIController : public platform::ui::WindowController,
                          public platform::ui::TextFieldDelegate,
                          public std::enable_shared_from_this<CMainUIController> {
public:
    static constexpr std::size_t searchWordLimit = 256;

    CMainUIController();
    ~CMainUIController() override;

    void awakeFromNib();
    void clickSelectProductButton();
    void terminateApplication();
    void clickSearchButton();
    void displaySearchControll(const platform::Notification& notification);
    void changeDisplaySearchControl(const std::optional<std::string>& manualType);

    void controlTextDidChange(platform::ui::TextField& field) override;
    void controlTextDidEndEditing(platform::ui::TextField& field, platform::ui::TextMovement movement) override;

    // The sheet is another controller's window; the interface connects it before awakeFromNib().
    void setSelectProductWindow(std::shared_ptr<platform::ui::Window> sheet) { m_selectProductWindow = std::move(sheet); }
    const std::shared_ptr<platform::ui::Window>& mSelectProductWindow() const { return m_selectProductWindow; }
    const std::shared_ptr<platform::ui::Window>& mMainWindow() const { return m_mainWindow; }
    const std::shared_ptr<platform::ui::Button>& mSelectProductButton() const { return m_selectProductButton; }
    const std::shared_ptr<platform::ui::TextField>& mSelectedProductTextField() const { return m_selectedProductTextField; }
    const std::shared_ptr<platform::ui::TextField>& mReadTextField() const { return m_readTextField; }
    const std::shared_ptr<platform::ui::SearchField>& mSearchField() const { return m_searchField; }
    const platform::Value& mModelInfo() const { return m_modelInfo; }

    // The first `limit` UTF-16 units of `text`, never splitting a character.
    static std::string cutToUTF16Units(const std::string& text, std::size_t limit);

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    void windowDidLoad() override { m_mainWindow = window(); }

private:
    std::shared_ptr<platform::ui::Window> m_selectProductWindow;
    std::shared_ptr<platform::ui::Window> m_mainWindow;
    std::shared_ptr<platform::ui::Button> m_selectProductButton;
    std::shared_ptr<platform::ui::TextField> m_selectedProductTextField;
    std::shared_ptr<platform::ui::TextField> m_readTextField;
    std::shared_ptr<platform::ui::SearchField> m_searchField;
    platform::Value m_modelInfo;
    std::unique_ptr<BLObservation> m_searchObservation;
};

// The text of a string-table key, empty when the table lacks it.
std::string BLLocalizedText(std::string_view key);
// "Arial" at the best size for `text` from `startSize` within `maximumWidth`, in single precision.
platform::ui::Font BLArialFontFitting(std::string_view text, double startSize, double maximumWidth);
