// What a person would find empty on a shown page, sheet or alert: a button that shows neither a title
// nor a picture, a column header without a title, a web view without a document or whose document has no
// text or picture, an alert without a message, and an area that shows nothing at all (no text, picture,
// loaded page or table). The page walks fail on each finding.
#pragma once

#include <string>
#include <vector>

namespace platform::ui {
class Alert;
class View;
}

class ShownContentCheck {
public:
    // One line per finding, naming the view by its identifier (or class); empty when all is shown.
    static std::vector<std::string> emptyParts(const platform::ui::View& area);
    static std::vector<std::string> emptyParts(const platform::ui::Alert& alert);
    // No web view of the area is still loading its document: what it shows is what a person sees.
    static bool isSettled(const platform::ui::View& area);
    // Whether an HTML document shows some text or a picture.
    static bool htmlShowsSomething(const std::string& html);
};
