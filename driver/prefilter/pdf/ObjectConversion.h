// Bounds on converting one platform value: the nesting depth and the number of values, so that a
// document whose objects refer to each other in a cycle, or share children without end, cannot make
// the conversion recurse or allocate without bound. Streams are wrapped without converting their
// dictionaries (PDFStream builds its Dict on first use), so a form that lists its own resources is
// converted one level at a time as the interpreter asks for it.
#pragma once

class ObjectConversion {
public:
    static constexpr int maxDepth = 64;
    static constexpr int maxValues = 250000;

    // Enters one container level; raises -3 beyond maxDepth. The outermost level starts a new count.
    ObjectConversion();
    ~ObjectConversion();
    ObjectConversion(const ObjectConversion&) = delete;
    ObjectConversion& operator=(const ObjectConversion&) = delete;

    // Counts one value converted inside a container; raises -3 beyond maxValues.
    static void countValue();
};
