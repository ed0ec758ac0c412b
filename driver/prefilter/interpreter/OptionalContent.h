// Which optional content of the document its default configuration hides: the groups its catalog's
// /OCProperties /D switch off (by /BaseState, /ON and /OFF), and the membership dictionaries over them.
// Content marked with a hidden group is not drawn, as a viewer and a printer leave it out.
#pragma once

#include <cstdint>
#include <set>

namespace platform::graphics {
class PdfObject;
}

class Object;

class OptionalContent {
public:
    // Nothing is hidden in a document without optional content.
    explicit OptionalContent(const platform::graphics::PdfObject* catalog);

    // Whether content marked with `oc` (a group or a membership dictionary) is hidden; anything else
    // hides nothing.
    bool IsHidden(Object* oc) const;

private:
    bool groupHidden(Object* group) const;

    bool m_baseOff = false;
    std::set<std::uint64_t> m_on, m_off;
};
