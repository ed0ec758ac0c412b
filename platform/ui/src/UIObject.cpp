// Class names and layout children of every kit object.
#include <platform/ui/UIObject.h>

#include <platform/ui/ClassRegistry.h>

namespace platform::ui {

UIObject::~UIObject() = default;

std::string UIObject::className() const { return m_className.empty() ? std::string(kitClassName()) : m_className; }

bool UIObject::isKindOf(std::string_view name) const
{
    return className() == name || ClassRegistry::shared().isSubclass(className(), name);
}

bool UIObject::addLayoutChild(const std::shared_ptr<UIObject>&) { return false; }

} // namespace platform::ui
