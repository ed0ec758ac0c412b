// The product selection sheet: a table of the installed models' display names (descending), OK switches
// the main window to the chosen model, remembers it for the next start and counts the switch.
#pragma once

#include <platform/ui/Button.h>
#include <platform/ui/TableView.h>
#include <platform/ui/TextField.h>
#include <platform/ui/Window.h>
#include <platform/ui/WindowController.h>

#include <memory>
#include <string>
#include <vector>

class CSelectProductUIController : public platform::ui::WindowController,
                                   public platform::ui::TableViewDataSource,
                                   public std::enable_shared_from_this<CSelectProductUIController> {
public:
    CSelectProductUIController();

    static std::vector<std::string> getInitialProductArray();
    void awakeFromNib();
    std::size_t numberOfRows(platform::ui::TableView&) override { return m_productArray.size(); }
    platform::Value objectValue(platform::ui::TableView&, const platform::ui::TableColumn&, std::size_t row) override;
    void clickCancelButton();
    void clickOKButton();

    // The main window's model name field; the interface connects it before awakeFromNib().
    void setSelectedProductTextField(std::shared_ptr<platform::ui::TextField> field) { m_selectedProductTextField = std::move(field); }
    const std::shared_ptr<platform::ui::Window>& mSelectProductWindow() const { return m_selectProductWindow; }
    const std::shared_ptr<platform::ui::TableView>& mProductTable() const { return m_productTable; }
    const std::vector<std::string>& mProductArray() const { return m_productArray; }

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    void windowDidLoad() override { m_selectProductWindow = window(); }

private:
    void closeSheet();
    // Chooses the current model's row, or the first row when the current model is not listed.
    void selectCurrentModel();

    std::shared_ptr<platform::ui::Window> m_selectProductWindow;
    std::shared_ptr<platform::ui::Button> m_okButton;
    std::shared_ptr<platform::ui::Button> m_cancelButton;
    std::shared_ptr<platform::ui::TableView> m_productTable;
    std::shared_ptr<platform::ui::TextField> m_selectedProductTextField;
    std::vector<std::string> m_productArray;
};
