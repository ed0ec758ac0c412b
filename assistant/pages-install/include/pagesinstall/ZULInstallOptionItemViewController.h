// One option row of the install-option page: a check box with the option's title, a description and an
// optional link. Clicks on the box and the link go to the row's delegate.
#pragma once

#include <torvane/ZULButton.h>
#include <torvane/ZULItemViewController.h>
#include <torvane/ZULLinkTextField.h>
#include <torvane/ZULTextField.h>

#include <memory>
#include <optional>
#include <string>

// Keeps a row's texts from construction on, while its three controls start out null and are
// reached through outlets declared for binding. The row takes the link field's click as that
// field's delegate and has its own delegate interface, whose callbacks carry the row itself, so
// one delegate can serve several rows and tell them apart by reference.
class ZULInstallOptionItemViewController;

class ZULInstallOptionItemViewControllerDelegate {
public:
    virtual ~ZULInstallOptionItemViewControllerDelegate() = default;
    // The empty bodies make both callbacks optional: a delegate overrides just those it needs.
    virtual void linkTextDidClicked(ZULInstallOptionItemViewController&) { }
    virtual void checkBoxButtonDidClick(ZULInstallOptionItemViewController&) { }
};

class ZULInstallOptionItemViewController : public ZULItemViewController,
                                           public ZULLinkTextFieldDelegate,
                                           public std::enable_shared_from_this<ZULInstallOptionItemViewController> {
public:
    static constexpr unsigned titleStyle = 1;
    static constexpr unsigned descriptionStyle = 104;

    ZULInstallOptionItemViewController(std::string title, std::string description, std::optional<std::string> linkText = {})
        : ZULItemViewController("ZULInstallOptionItemView")
        , m_titleString(std::move(title))
        , m_descriptionString(std::move(description))
        , m_linkText(std::move(linkText))
    {
    }
    // Gives the row a shared owner from the start, which enable_shared_from_this relies on:
    // shared_from_this() on a row built on the stack throws std::bad_weak_ptr.
    static std::shared_ptr<ZULInstallOptionItemViewController> initWithTitle(
        std::string title, std::string description, std::optional<std::string> linkText = {})
    {
        return std::make_shared<ZULInstallOptionItemViewController>(std::move(title), std::move(description), std::move(linkText));
    }

    void setDelegate(std::weak_ptr<ZULInstallOptionItemViewControllerDelegate> delegate) { m_delegate = std::move(delegate); }
    const std::string& titleString() const { return m_titleString; }
    const std::string& descriptionString() const { return m_descriptionString; }
    // No value and an empty string are different states here: leaving out the argument gives
    // std::nullopt, while passing "" gives an optional that holds a value.
    const std::optional<std::string>& linkText() const { return m_linkText; }
    const std::shared_ptr<ZULButton>& titleCheckBoxButton() const { return m_titleCheckBoxButton; }
    const std::shared_ptr<ZULTextField>& descriptionTextField() const { return m_descriptionTextField; }
    const std::shared_ptr<ZULLinkTextField>& linkTextField() const { return m_linkTextField; }

    void linkTextDidClicked(ZULLinkTextField&) override;
    void checkBoxButtonDidClick();

protected:
    void bindOutlets(platform::ui::OutletBinder& binder) override;
    void viewDidLoad() override;

private:
    // Weak because the option page owns its rows through shared_ptr; a strong pointer back would
    // form a cycle that keeps both alive. It has to be locked before use, and yields null once the
    // delegate is gone.
    std::weak_ptr<ZULInstallOptionItemViewControllerDelegate> m_delegate;
    std::string m_titleString;
    std::string m_descriptionString;
    std::optional<std::string> m_linkText;
    std::shared_ptr<ZULButton> m_titleCheckBoxButton;
    std::shared_ptr<ZULTextField> m_descriptionTextField;
    std::shared_ptr<ZULLinkTextField> m_linkTextField;
};
