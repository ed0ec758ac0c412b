// One row of the re-setting page: an icon, a radio button with the row's title, and a description. A
// click on the button or anywhere on the row goes to the row's delegate.
#pragma once

#include <pagesinstall/ZULReSettingItemRadioButton.h>

#include <torvane/ZULItemViewController.h>
#include <torvane/ZULTextField.h>

#include <platform/ui/ImageView.h>

#include <filesystem>
#include <memory>
#include <string>

class ZULReSettingItemViewController;

class ZULReSettingItemViewControllerDelegate {
public:
    virtual ~ZULReSettingItemViewControllerDelegate() = default;
    virtual void titleButtonDidClicked(ZULReSettingItemViewController&) { }
};

class ZULReSettingItemViewController : public ZULItemViewController {
public:
    static constexpr unsigned titleStyle = 2;
    static constexpr unsigned descriptionStyle = 104;

    ZULReSettingItemViewController(std::filesystem::path imagePath, std::string title, std::string description, unsigned index)
        : ZULItemViewController("ZULReSettingItemView")
        , m_imagePath(std::move(imagePath))
        , m_titleString(std::move(title))
        , m_descriptionString(std::move(description))
        , m_index(index)
    {
        ZULReSettingItemRadioButton::registerClass();
    }

    void setDelegate(ZULReSettingItemViewControllerDelegate* delegate) { m_delegate = delegate; }
    unsigned index() const { return m_index; }
    const std::string& titleString() const { return m_titleString; }
    const std::filesystem::path& imagePath() const { return m_imagePath; }
    platform::ui::ControlState titleButtonState() const;
    void setTitleButtonState(platform::ui::ControlState state);

    const std::shared_ptr<platform::ui::ImageView>& imageView() const { return m_imageView; }
    const std::shared_ptr<ZULReSettingItemRadioButton>& titleRadioButton() const { return m_titleRadioButton; }
    const std::shared_ptr<ZULTextField>& descriptionTextField() const { return m_descriptionTextField; }

    // A mouse-down anywhere on the row.
    void mouseDown(ZULItemView&) override;

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    void viewDidLoad() override;

private:
    // Not owned: the rows' container, which outlives its rows.
    ZULReSettingItemViewControllerDelegate* m_delegate = nullptr;
    std::filesystem::path m_imagePath;
    std::string m_titleString;
    std::string m_descriptionString;
    std::shared_ptr<platform::ui::ImageView> m_imageView;
    std::shared_ptr<ZULReSettingItemRadioButton> m_titleRadioButton;
    std::shared_ptr<ZULTextField> m_titleTextField;
    std::shared_ptr<ZULTextField> m_descriptionTextField;
    unsigned m_index;
};
