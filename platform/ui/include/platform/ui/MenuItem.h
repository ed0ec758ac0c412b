// One item of a menu: title (plain or attributed), tag, state, enabled and hidden flags, a sub menu,
// an action and a represented object. A separator is an item of its own kind.
#pragma once

#include <platform/core/Value.h>
#include <platform/ui/AttributedString.h>
#include <platform/ui/Button.h>
#include <platform/ui/Image.h>
#include <platform/ui/UIObject.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::ui {

class MenuItem : public UIObject {
public:
    using Action = std::function<void(MenuItem& sender)>;
    // Answers whether the item is enabled when its menu updates (the owner's menu validation).
    using Validator = std::function<bool(const MenuItem&)>;

    explicit MenuItem(std::string title = {}, std::int64_t tag = 0);
    static std::shared_ptr<MenuItem> separator();

    const std::string& title() const { return m_title; }
    void setTitle(std::string title);
    // A styled title when one was set.
    const std::optional<AttributedString>& attributedTitle() const { return m_attributedTitle; }
    void setAttributedTitle(AttributedString title);
    std::int64_t tag() const { return m_tag; }
    void setTag(std::int64_t tag) { m_tag = tag; }
    ControlState state() const { return m_state; }
    void setState(ControlState state) { m_state = state; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    bool isSeparator() const { return m_separator; }
    const std::string& keyEquivalent() const { return m_keyEquivalent; }
    void setKeyEquivalent(std::string key) { m_keyEquivalent = std::move(key); }
    const std::string& toolTip() const { return m_toolTip; }
    void setToolTip(std::string tip) { m_toolTip = std::move(tip); }
    int indentationLevel() const { return m_indentation; }
    void setIndentationLevel(int level) { m_indentation = level; }
    const ImageRef& image() const { return m_image; }
    void setImage(ImageRef image) { m_image = std::move(image); }
    const Value& representedObject() const { return m_represented; }
    void setRepresentedObject(Value value) { m_represented = std::move(value); }

    const std::shared_ptr<Menu>& submenu() const { return m_submenu; }
    void setSubmenu(std::shared_ptr<Menu> submenu);
    bool hasSubmenu() const { return m_submenu != nullptr; }
    Menu* menu() const { return m_menu; }

    void setAction(Action action) { m_action = std::move(action); }
    bool hasAction() const { return static_cast<bool>(m_action); }
    const std::string& actionName() const { return m_actionName; }
    void setActionName(std::string name) { m_actionName = std::move(name); }
    void setValidator(Validator validator) { m_validator = std::move(validator); }
    const Validator& validator() const { return m_validator; }

    // What choosing the item does: nothing when it is disabled, hidden or a separator; otherwise runs
    // the action (a popup's item also selects itself, see PopUpButton). True when the action ran.
    bool perform();

    // "title tag=N state=on disabled", as the dump prints it.
    std::string describeLine() const;
    bool addLayoutChild(const std::shared_ptr<UIObject>& child) override;

protected:
    std::string_view kitClassName() const override { return "MenuItem"; }

private:
    friend class Menu;
    std::string m_title;
    std::optional<AttributedString> m_attributedTitle;
    std::int64_t m_tag = 0;
    ControlState m_state = ControlState::Off;
    bool m_enabled = true;
    bool m_hidden = false;
    bool m_separator = false;
    std::string m_keyEquivalent;
    std::string m_toolTip;
    int m_indentation = 0;
    ImageRef m_image;
    Value m_represented;
    std::shared_ptr<Menu> m_submenu;
    Menu* m_menu = nullptr;
    Action m_action;
    std::string m_actionName;
    Validator m_validator;
};

} // namespace platform::ui
