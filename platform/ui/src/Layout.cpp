// Reading layout files: classes by name, properties by name, children, outlets and actions.
#include <platform/ui/Layout.h>

#include <platform/core/File.h>
#include <platform/ui/Control.h>
#include <platform/ui/MenuItem.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <mutex>

namespace platform::ui {

namespace {

// Guards searchFolders, which find() reads while folders may be added or removed on other threads.
std::mutex foldersMutex;
std::vector<std::filesystem::path> searchFolders;

Error layoutError(Layout::ErrorCode code, std::string message) { return Error(std::string(Layout::errorDomain), code, std::move(message)); }

} // namespace

Layout::Position Layout::positionOf(std::string_view text, std::size_t offset)
{
    Position p { 1, 1 };
    offset = std::min(offset, text.size());
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else
            ++p.column;
    }
    return p;
}

// Prefixes the message with name, line and column, as in "main.layout:3:5: ...".
Error Layout::errorAt(ErrorCode code, Position position, const std::string& message) const
{
    return layoutError(code, m_name + ":" + std::to_string(position.line) + ":" + std::to_string(position.column) + ": " + message);
}

// Builds the object tree for loadString and writes outlets and actions straight into its layout.
// It holds references to that call's locals, so it must not outlive it. The text must be the
// buffer that was parsed, since node offsets index into it.
struct Layout::Loader {
    Layout& layout;
    std::string_view text;
    const LayoutContext& context;

    Position positionOfNode(const pugi::xml_node& node) const
    {
        auto offset = node.offset_debug();
        // offset_debug() points at the name; the position of the "<" before it reads better.
        std::size_t at = offset > 0 ? static_cast<std::size_t>(offset) : 0;
        if (at > 0 && at <= text.size() && text[at - 1] == '<')
            --at;
        return positionOf(text, at);
    }

    // The attribute's name within the element's start tag.
    Position positionOfAttribute(const pugi::xml_node& node, const pugi::xml_attribute& attribute) const
    {
        // pugixml keeps no offsets for attributes, so the name is searched for in the source text,
        // from the element's name to the next ">".
        auto offset = node.offset_debug();
        std::size_t start = offset > 0 ? static_cast<std::size_t>(offset) : 0;
        std::size_t end = std::min(text.find('>', start), text.size());
        std::string_view name = attribute.name();
        for (std::size_t at = text.find(name, start); at != std::string_view::npos && at < end; at = text.find(name, at + 1)) {
            // Whitespace before and "=" after rule out matches inside other names or values. In
            // subtitle="title" title="x", the first two hits follow a letter and a quote, so only
            // the third is accepted.
            bool before = at > 0 && (text[at - 1] == ' ' || text[at - 1] == '\t' || text[at - 1] == '\n' || text[at - 1] == '\r');
            std::size_t after = at + name.size();
            while (after < end && (text[after] == ' ' || text[after] == '\t' || text[after] == '\n' || text[after] == '\r'))
                ++after;
            if (before && after < end && text[after] == '=')
                return positionOf(text, at);
        }
        // If the search finds nothing, the element's own position still gives a usable place.
        return positionOfNode(node);
    }

    // Creates the object, applies its attributes in file order, then builds and attaches the
    // children, depth first. The first error ends the whole load: each level passes it up, and
    // loadString returns it instead of the partly filled layout.
    Expected<std::shared_ptr<UIObject>> build(const pugi::xml_node& node, std::size_t depth)
    {
        auto position = positionOfNode(node);
        // Bounds the recursion, so a deeply nested file ends in an error instead of exhausting the
        // stack. Top-level elements start at 1, so exactly maxDepth levels are allowed.
        if (depth > maxDepth)
            return layout.errorAt(Malformed, position, "nested deeper than " + std::to_string(maxDepth) + " levels");
        std::string className = node.name();
        auto& registry = ClassRegistry::shared();
        auto object = registry.create(className);
        if (!object)
            return layout.errorAt(UnknownClass, position,
                (registry.contains(className) ? "class cannot be created: \"" : "unknown class \"") + className + "\"");

        for (auto attribute : node.attributes()) {
            std::string_view name = attribute.name();
            std::string_view value = attribute.value();
            auto at = positionOfAttribute(node, attribute);
            // "outlet" and "action" are handled before the registry is asked, so a class property
            // with either name would never be reached from a layout file.
            if (name == "outlet") {
                if (value.empty())
                    return layout.errorAt(BadValue, at, "empty outlet name");
                // Outlets are collected per layout, not per parent, so a name must be unique in
                // the whole file.
                if (layout.m_outlets.count(value))
                    return layout.errorAt(DuplicateOutlet, at, "outlet \"" + std::string(value) + "\" given twice");
                layout.m_outlets.emplace(std::string(value), Outlet { object, at });
                continue;
            }
            if (name == "action") {
                // Only controls and menu items take an action; for other classes it is reported
                // like any unknown property.
                auto* control = dynamic_cast<Control*>(object.get());
                auto* item = dynamic_cast<MenuItem*>(object.get());
                if (!control && !item)
                    return layout.errorAt(UnknownProperty, at, "class \"" + className + "\" has no property \"action\"");
                if (control)
                    control->setActionName(std::string(value));
                else
                    item->setActionName(std::string(value));
                // Just the name is stored, on the object and in this list; nothing is connected
                // here. The position is kept with it so that a later error can still point into
                // the file.
                layout.m_actions.push_back({ object, std::string(value), at });
                continue;
            }
            auto setter = registry.findProperty(className, name);
            if (!setter)
                return layout.errorAt(UnknownProperty, at, "class \"" + className + "\" has no property \"" + std::string(name) + "\"");
            // The setter converts the text itself, and its error is wrapped with the property name
            // and position.
            auto set = (*setter)(*object, value, context);
            if (!set)
                return layout.errorAt(BadValue, at, "property \"" + std::string(name) + "\": " + set.error().message());
        }

        for (auto child : node.children()) {
            if (child.type() == pugi::node_comment)
                continue;
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                std::string_view content = child.value();
                // Whitespace between elements is mere indentation; other text has no place in an
                // object and is an error.
                if (content.find_first_not_of(" \t\r\n") != std::string_view::npos)
                    return layout.errorAt(Malformed, positionOfNode(child), "text inside \"" + className + "\"");
                continue;
            }
            if (child.type() != pugi::node_element)
                continue;
            // A child is complete, with its own properties and children, before the parent sees it
            // in addLayoutChild.
            auto built = build(child, depth + 1);
            if (!built)
                return built.error();
            // The parent decides what it can hold, and a refusal is reported at the child's
            // position.
            if (!object->addLayoutChild(*built))
                return layout.errorAt(BadChild, positionOfNode(child),
                    "a \"" + className + "\" cannot hold a \"" + std::string(child.name()) + "\"");
        }
        return object;
    }
};

Expected<Layout> Layout::loadString(std::string_view text, std::string name, LayoutContext context)
{
    Layout layout;
    // Set before the checks, since the error messages below start with the name.
    layout.m_name = std::move(name);
    // Checked before parsing, so an oversized document costs no parser memory.
    if (text.size() > maxDocumentSize)
        return layoutError(TooLarge, layout.m_name + ": larger than " + std::to_string(maxDocumentSize) + " bytes");
    pugi::xml_document document;
    // Fixing the encoding skips pugixml's detection, so the offsets it reports stay byte offsets
    // into the text.
    auto parsed = document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        return layout.errorAt(Malformed, positionOf(text, static_cast<std::size_t>(std::max<std::ptrdiff_t>(parsed.offset, 0))),
            parsed.description());
    auto root = document.document_element();
    Loader loader { layout, text, context };
    // The root is only a container: it must be named "layout", takes no attributes and creates no
    // object itself.
    if (std::string_view(root.name()) != "layout")
        return layout.errorAt(Malformed, loader.positionOfNode(root), "the root element must be \"layout\"");
    if (root.first_attribute())
        return layout.errorAt(UnknownProperty, loader.positionOfAttribute(root, root.first_attribute()),
            "\"layout\" has no property \"" + std::string(root.first_attribute().name()) + "\"");
    for (auto child : root.children()) {
        if (child.type() == pugi::node_pcdata && std::string_view(child.value()).find_first_not_of(" \t\r\n") != std::string_view::npos)
            return layout.errorAt(Malformed, loader.positionOfNode(child), "text inside \"layout\"");
        if (child.type() != pugi::node_element)
            continue;
        auto built = loader.build(child, 1);
        if (!built)
            return built.error();
        // The layout shares ownership of the top-level objects, in file order.
        layout.m_topLevel.push_back(std::move(*built));
    }
    return layout;
}

// The file's folder and the bundle go into the context that each property setter receives. Error
// messages show only the file name, not the full path.
Expected<Layout> Layout::loadFile(const std::filesystem::path& path, Ref<Bundle> bundle)
{
    auto text = File::read(path, maxDocumentSize);
    if (!text) {
        // Only a file over the size limit gives TooLarge; other read failures are reported as
        // NotFound, with the system's message.
        auto code = text.error().code() == EFBIG ? TooLarge : NotFound;
        return layoutError(code, text.error().message());
    }
    return loadString(*text, path.filename().string(), LayoutContext { path.parent_path(), std::move(bundle) });
}

// Search folders come first, in the order they were added, then the given bundle or, without one,
// the main bundle. A layout in a search folder therefore overrides one of the same name in the
// bundle.
std::optional<std::filesystem::path> Layout::find(std::string_view nibName, Ref<Bundle> bundle)
{
    // The name is a bare file name without extension. Slashes and ".." are refused, so it can't
    // lead to a path outside the folder being searched.
    if (nibName.empty() || nibName.find('/') != std::string_view::npos || nibName.find("..") != std::string_view::npos)
        return std::nullopt;
    std::string file = std::string(nibName) + ".layout";
    {
        std::lock_guard lock(foldersMutex);
        for (auto& folder : searchFolders) {
            // With an error code, is_regular_file doesn't throw; a folder that can't be read just
            // counts as no match.
            std::error_code ec;
            if (std::filesystem::is_regular_file(folder / file, ec))
                return folder / file;
        }
    }
    auto from = bundle ? bundle : Bundle::main();
    if (!from)
        return std::nullopt;
    return from->pathForResource(nibName, "layout");
}

Expected<Layout> Layout::loadNamed(std::string_view nibName, Ref<Bundle> bundle)
{
    // The bundle is copied into this call because it is still needed for loadFile below.
    auto path = find(nibName, bundle);
    if (!path)
        return layoutError(NotFound, "no layout \"" + std::string(nibName) + "\"");
    return loadFile(*path, std::move(bundle));
}

void Layout::addSearchFolder(const std::filesystem::path& folder)
{
    std::lock_guard lock(foldersMutex);
    // Adding a folder again keeps its first place in the order. Paths are compared as written, so
    // "a/b" and "a/./b" count as two folders.
    if (std::find(searchFolders.begin(), searchFolders.end(), folder) == searchFolders.end())
        searchFolders.push_back(folder);
}

void Layout::removeSearchFolder(const std::filesystem::path& folder)
{
    std::lock_guard lock(foldersMutex);
    searchFolders.erase(std::remove(searchFolders.begin(), searchFolders.end(), folder), searchFolders.end());
}

// Null for an unknown name. The object is shared, so it can outlive the layout.
std::shared_ptr<UIObject> Layout::outlet(std::string_view name) const
{
    auto it = m_outlets.find(name);
    return it == m_outlets.end() ? nullptr : it->second.object;
}

std::vector<std::string> Layout::outletNames() const
{
    std::vector<std::string> out;
    for (auto& [name, outlet] : m_outlets)
        out.push_back(name);
    return out;
}

// Points at the "outlet" attribute rather than the element, so that callers can report problems at
// that place in the file.
std::optional<Layout::Position> Layout::outletPosition(std::string_view name) const
{
    auto it = m_outlets.find(name);
    if (it == m_outlets.end())
        return std::nullopt;
    return it->second.position;
}

} // namespace platform::ui
