// Text dumps of view trees and menus.
#include <platform/ui/ViewTreeDump.h>

namespace platform::ui {

namespace {

// Empty parts are left out together with their separator, so an object with neither identifier nor
// properties gives its bare class name.
std::string head(const UIObject& object, const ViewDescription& description)
{
    std::string line = object.className();
    if (!object.identifier().empty())
        line += " #" + object.identifier();
    auto rest = description.joined();
    if (!rest.empty())
        line += " " + rest;
    return line;
}

// Depth first, parents before children. A view's extra lines are indented two spaces more than its
// head, level with the heads of its children: at depth 1 the head has two spaces and the lines
// have four.
void dumpView(const View& view, std::size_t depth, std::string& out)
{
    ViewDescription description;
    view.describe(description);
    std::string indent(depth * 2, ' ');
    out += indent + head(view, description) + "\n";
    for (auto& line : description.lines())
        out += indent + "  " + line + "\n";
    for (auto& child : view.childViews())
        dumpView(*child, depth + 1, out);
}

} // namespace

std::string dumpViewTree(const View& view)
{
    std::string out;
    dumpView(view, 0, out);
    return out;
}

std::string dumpViewTree(const Window& window)
{
    ViewDescription description;
    window.describe(description);
    std::string out = head(window, description) + "\n";
    // Starts at depth 1 to sit under the window's own line, which stands alone when there is no
    // content view.
    if (window.contentView())
        dumpView(*window.contentView(), 1, out);
    return out;
}

std::string dumpMenu(const Menu& menu)
{
    std::string out = "Menu " + ViewDescription::quoted(menu.title()) + "\n";
    for (auto& line : menu.describeLines())
        out += "  " + line + "\n";
    return out;
}

} // namespace platform::ui
