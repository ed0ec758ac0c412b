// The classes a layout file can name, by name: a factory, a base class and property setters.
//
// Every class of the kit is registered on first use of shared(); code that brings its own view classes
// (pages, panes, custom buttons) registers them with add<T>(name, base) before loading layouts that
// name them. A property is looked up on the class and then on its bases. Setters take the attribute's
// text and refuse a value they cannot read with a message; the layout loader adds the position.
// Registration and look-up are thread-safe.
#pragma once

#include <platform/core/Bundle.h>
#include <platform/core/Error.h>
#include <platform/ui/Color.h>
#include <platform/ui/Font.h>
#include <platform/ui/Geometry.h>
#include <platform/ui/Image.h>
#include <platform/ui/UIObject.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::ui {

// Where a layout's resources are: the folder of the layout file, then the bundle's resources.
struct LayoutContext {
    std::filesystem::path folder;
    Ref<Bundle> bundle;

    // The image named `name` ("bg.png", or "bg" for bg.png); nullptr when neither place has it.
    ImageRef image(std::string_view name) const;
};

// Readers of attribute texts. Each gives an Error of the layout domain (code BadValue) with a message
// naming what it expected.
namespace layout_value {
Expected<bool> readBool(std::string_view text);      // true/false, yes/no, 1/0
Expected<std::int64_t> readInteger(std::string_view text);
Expected<double> readNumber(std::string_view text);
// "x y w h" or "x,y,w,h".
Expected<Rect> readRect(std::string_view text);
Expected<Color> readColor(std::string_view text);
Expected<Font> readFont(std::string_view text);
Error badValue(std::string message);

template <class T>
Expected<T> read(std::string_view text, const LayoutContext& context);

template <class T>
inline constexpr bool unsupported = false;

template <class T>
Expected<T> read(std::string_view text, const LayoutContext& context)
{
    if constexpr (std::is_same_v<T, bool>)
        return readBool(text);
    else if constexpr (std::is_same_v<T, std::string>)
        return std::string(text);
    else if constexpr (std::is_floating_point_v<T>) {
        auto v = readNumber(text);
        if (!v)
            return v.error();
        return static_cast<T>(*v);
    } else if constexpr (std::is_integral_v<T>) {
        auto v = readInteger(text);
        if (!v)
            return v.error();
        return static_cast<T>(*v);
    } else if constexpr (std::is_same_v<T, Rect>)
        return readRect(text);
    else if constexpr (std::is_same_v<T, Color>)
        return readColor(text);
    else if constexpr (std::is_same_v<T, Font>)
        return readFont(text);
    else if constexpr (std::is_same_v<T, ImageRef>) {
        auto image = context.image(text);
        if (!image)
            return badValue("no image \"" + std::string(text) + "\"");
        return image;
    } else if constexpr (std::is_same_v<T, std::optional<Color>> || std::is_same_v<T, std::optional<std::string>>) {
        auto v = read<typename T::value_type>(text, context);
        if (!v)
            return v.error();
        return T(std::move(*v));
    } else
        static_assert(unsupported<T>, "no layout reader for this property type");
}
} // namespace layout_value

class ClassRegistry {
public:
    using Factory = std::function<std::shared_ptr<UIObject>()>;
    using Setter = std::function<Expected<void>(UIObject&, std::string_view text, const LayoutContext&)>;

    template <class T>
    class Builder;

    static ClassRegistry& shared();

    // Registers `name` (replacing an earlier registration) below `base` (empty for a root). A class
    // without factory can only be a base.
    void registerClass(std::string name, std::string base, Factory factory);
    void registerProperty(std::string_view className, std::string property, Setter setter);
    // Registers T (default-constructible) under `name` and returns a builder for its properties.
    template <class T>
    Builder<T> add(std::string name, std::string base);

    bool contains(std::string_view name) const;
    // A new object of the class (its className() set); nullptr for an unknown or abstract class.
    std::shared_ptr<UIObject> create(std::string_view name) const;
    // The setter on the class or its nearest base; nullopt when none has the property.
    std::optional<Setter> findProperty(std::string_view className, std::string_view property) const;
    bool isSubclass(std::string_view name, std::string_view ancestor) const;
    std::vector<std::string> classNames() const;

    struct Entry;

private:
    ClassRegistry();
    const Entry* entry(std::string_view name) const;

    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<Entry>> m_entries;
};

template <class T>
class ClassRegistry::Builder {
public:
    Builder(ClassRegistry& registry, std::string name) : m_registry(registry), m_name(std::move(name)) { }

    // A property set through a member function taking one value of a type layout_value can read (what
    // the setter returns is ignored).
    template <class Class, class R, class V>
        requires std::is_base_of_v<Class, T>
    Builder& property(std::string name, R (Class::*setter)(V))
    {
        using Arg = std::remove_cvref_t<V>;
        m_registry.registerProperty(m_name, std::move(name),
            [setter](UIObject& object, std::string_view text, const LayoutContext& context) -> Expected<void> {
                auto* typed = dynamic_cast<T*>(&object);
                if (!typed)
                    return layout_value::badValue("object is not of the class that has this property");
                auto value = layout_value::read<Arg>(text, context);
                if (!value)
                    return value.error();
                (typed->*setter)(std::move(*value));
                return {};
            });
        return *this;
    }

    // A property whose text is one of the given names.
    template <class Class, class R, class E>
        requires std::is_base_of_v<Class, T>
    Builder& enumProperty(std::string name, R (Class::*setter)(E), std::vector<std::pair<std::string, E>> names)
    {
        m_registry.registerProperty(m_name, std::move(name),
            [setter, names = std::move(names)](UIObject& object, std::string_view text, const LayoutContext&) -> Expected<void> {
                auto* typed = dynamic_cast<T*>(&object);
                if (!typed)
                    return layout_value::badValue("object is not of the class that has this property");
                std::string expected;
                for (const auto& [key, value] : names) {
                    if (key == text) {
                        (typed->*setter)(value);
                        return {};
                    }
                    expected += (expected.empty() ? "" : ", ") + key;
                }
                return layout_value::badValue("expected one of " + expected);
            });
        return *this;
    }

    // A property with its own reader.
    Builder& custom(std::string name, std::function<Expected<void>(T&, std::string_view, const LayoutContext&)> set)
    {
        m_registry.registerProperty(m_name, std::move(name),
            [set = std::move(set)](UIObject& object, std::string_view text, const LayoutContext& context) -> Expected<void> {
                auto* typed = dynamic_cast<T*>(&object);
                if (!typed)
                    return layout_value::badValue("object is not of the class that has this property");
                return set(*typed, text, context);
            });
        return *this;
    }

private:
    ClassRegistry& m_registry;
    std::string m_name;
};

template <class T>
ClassRegistry::Builder<T> ClassRegistry::add(std::string name, std::string base)
{
    registerClass(name, std::move(base), [] { return std::static_pointer_cast<UIObject>(std::make_shared<T>()); });
    return Builder<T>(*this, std::move(name));
}

} // namespace platform::ui
