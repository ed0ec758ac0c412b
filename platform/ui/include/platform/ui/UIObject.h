// Common base of everything a layout file can hold: views, windows, menus, menu items, tab items and
// table columns. It carries the class name the object was made under and an identifier.
#pragma once

#include <platform/ui/Forward.h>

#include <memory>
#include <string>
#include <string_view>

namespace platform::ui {

class UIObject : public std::enable_shared_from_this<UIObject> {
public:
    UIObject() = default;
    UIObject(const UIObject&) = delete;
    UIObject& operator=(const UIObject&) = delete;
    virtual ~UIObject();

    // The registered class name: the one the object was created under by the class registry, else the
    // kit's own name of its C++ class ("Button").
    std::string className() const;
    void setClassName(std::string name) { m_className = std::move(name); }
    // Whether the class (or one it derives from in the registry) is `name`.
    bool isKindOf(std::string_view name) const;

    const std::string& identifier() const { return m_identifier; }
    void setIdentifier(std::string identifier) { m_identifier = std::move(identifier); }

    // Takes a child object of a layout file. False when this class cannot hold such a child.
    virtual bool addLayoutChild(const std::shared_ptr<UIObject>& child);

protected:
    virtual std::string_view kitClassName() const = 0;

private:
    std::string m_className;
    std::string m_identifier;
};

} // namespace platform::ui
