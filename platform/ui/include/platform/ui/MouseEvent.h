// Mouse events of a tracking loop: a view that tracks the mouse takes the mouse-down and then pulls the
// following dragged and up events from its window, one loop inside the mouse-down.
#pragma once

#include <platform/ui/Geometry.h>

#include <cstdint>

namespace platform::ui {

struct MouseEvent {
    // The system's event type numbers.
    enum Type : std::uint32_t { LeftMouseDown = 1, LeftMouseUp = 2, LeftMouseDragged = 6 };
    Type type = LeftMouseDown;
    // In window coordinates.
    Point locationInWindow;
};

// The bit of an event type in a mask: up or dragged is 68.
constexpr std::uint64_t mouseEventMask(MouseEvent::Type type) { return std::uint64_t { 1 } << type; }

} // namespace platform::ui
