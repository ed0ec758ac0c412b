// A text dump of a window's view tree for tests: one line per object, indented by depth,
//
//   Window #main title="Setup" frame=(0, 0, 800, 600) visible key
//     View frame=(0, 0, 800, 600)
//       Button #next tag=2 frame=(700, 10, 80, 24) title="Next" type=push state=off
//
// with each class adding its own state (see View::describe). Compare it with an expected file.
#pragma once

#include <platform/ui/Menu.h>
#include <platform/ui/View.h>
#include <platform/ui/Window.h>

#include <string>

namespace platform::ui {

std::string dumpViewTree(const Window& window);
std::string dumpViewTree(const View& view);
std::string dumpMenu(const Menu& menu);

} // namespace platform::ui
