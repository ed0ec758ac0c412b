// Layout files in place of nibs: one XML file per nib name, read with pugixml.
//
//   <layout>
//     <Window outlet="window" title="Setup" frame="0 0 800 600">
//       <Button outlet="nextButton" identifier="next" buttonType="switch" frame="10 10 80 24"
//               title="Next" tag="2" action="nextButtonDidClick"/>
//     </Window>
//     <View outlet="view" frame="0 0 100 100"/>
//   </layout>
//
// Each element names a class of the ClassRegistry; its attributes are properties of that class (or of
// a base), except "outlet" (the name the owner binds the object by) and "action" (the name of the action
// the owner binds, on controls and menu items). Child elements go into their parent as the parent's class
// takes them (subviews, tab items, table columns, menu items, sub menus). Whatever the loader refuses
// (malformed XML, an unknown class or property, a bad value, a child the parent cannot hold, a repeated
// outlet name) is an Error of errorDomain whose message begins with "<name>:<line>:<column>: ".
//
// Layouts are found by nib name ("ZULMainAreaView" -> "ZULMainAreaView.layout") in the folders added with
// addSearchFolder(), then in the resources of the bundle given (the main bundle when none), by language.
#pragma once

#include <platform/core/Bundle.h>
#include <platform/core/Error.h>
#include <platform/ui/ClassRegistry.h>
#include <platform/ui/UIObject.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

class Layout {
public:
    static constexpr std::string_view errorDomain = "platform.ui.layout";
    enum ErrorCode : std::int64_t {
        NotFound = 1,
        Malformed = 2,
        UnknownClass = 3,
        UnknownProperty = 4,
        BadValue = 5,
        BadChild = 6,
        DuplicateOutlet = 7,
        MissingOutlet = 8,
        WrongOutletType = 9,
        UnboundAction = 10,
        TooLarge = 11,
    };
    static constexpr std::size_t maxDocumentSize = 4u << 20;
    static constexpr std::size_t maxDepth = 64;

    struct Position {
        std::size_t line = 0;
        std::size_t column = 0;
        friend bool operator==(const Position&, const Position&) = default;
    };
    struct ActionUse {
        std::weak_ptr<UIObject> object;
        std::string name;
        Position position;
    };

    // `name` is used in messages; `context` says where images are found.
    static Expected<Layout> loadString(std::string_view text, std::string name, LayoutContext context = {});
    static Expected<Layout> loadFile(const std::filesystem::path& path, Ref<Bundle> bundle = {});
    // The layout of a nib name (see the top of this file). NotFound when there is none.
    static Expected<Layout> loadNamed(std::string_view nibName, Ref<Bundle> bundle = {});
    static std::optional<std::filesystem::path> find(std::string_view nibName, Ref<Bundle> bundle = {});
    static void addSearchFolder(const std::filesystem::path& folder);
    static void removeSearchFolder(const std::filesystem::path& folder);

    const std::string& name() const { return m_name; }
    const std::vector<std::shared_ptr<UIObject>>& topLevelObjects() const { return m_topLevel; }
    // The object bound by `name`, nullptr when the layout has no such outlet.
    std::shared_ptr<UIObject> outlet(std::string_view name) const;
    std::vector<std::string> outletNames() const;
    std::optional<Position> outletPosition(std::string_view name) const;
    const std::vector<ActionUse>& actions() const { return m_actions; }

    // Error with the "<name>:<line>:<column>: " prefix.
    Error errorAt(ErrorCode code, Position position, const std::string& message) const;
    // The line and column (from 1) of a byte offset of a text.
    static Position positionOf(std::string_view text, std::size_t offset);

    struct Loader;

private:
    std::string m_name;
    std::vector<std::shared_ptr<UIObject>> m_topLevel;
    struct Outlet {
        std::shared_ptr<UIObject> object;
        Position position;
    };
    std::map<std::string, Outlet, std::less<>> m_outlets;
    std::vector<ActionUse> m_actions;
};

} // namespace platform::ui
