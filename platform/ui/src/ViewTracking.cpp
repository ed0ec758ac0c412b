// Tracking rectangles of views: owners told when the mouse enters or leaves a view.
#include <platform/ui/View.h>

#include <algorithm>

namespace platform::ui {

namespace {
// Main thread only, like the views.
Point lastMouseLocation;
} // namespace

Point View::mouseLocation()
{
    return lastMouseLocation;
}

void View::setMouseLocation(Point point)
{
    lastMouseLocation = point;
}

std::int64_t View::addTrackingRect(TrackingOwner owner)
{
    const auto tag = m_nextTrackingTag++;
    m_trackingOwners.emplace_back(tag, std::move(owner));
    return tag;
}

void View::removeTrackingRect(std::int64_t tag)
{
    std::erase_if(m_trackingOwners, [tag](const auto& entry) { return entry.first == tag; });
}

void View::trackMouse(bool entered)
{
    if (entered)
        mouseEntered();
    else
        mouseExited();
    // Copied: an owner may remove its rectangle while it is told.
    const auto owners = m_trackingOwners;
    for (const auto& [tag, owner] : owners)
        if (owner)
            owner(entered);
}

} // namespace platform::ui
