// An offscreen drawing that can be drawn into other contexts many times.
#pragma once

#include <platform/core/Object.h>
#include <platform/graphics/Context.h>

#include <cstddef>
#include <cstdint>

namespace platform::graphics {

class Layer final : public Object {
public:
    // A transparent layer of `size` (in the reference context's user units). Null for an empty or
    // oversized size.
    static Ref<Layer> create(const Context& reference, Size size);
    // A layer that keeps what is drawn into it as drawing operations rather than pixels, so it may be as
    // large as a whole page at print resolution: each drawAt replays the operations into the target,
    // only those that reach the target's pixels. Null for an empty or oversized size.
    static Ref<Layer> createRecording(Size size);

    Size size() const { return m_size; }
    // The layer's own context; draw into it, then draw the layer.
    const Ref<Context>& context() const { return m_context; }
    // Draws the layer with its bottom left corner at `point` of the target's user space.
    void drawAt(Context& target, Point point) const;

    // The pixels of a layer that holds pixels, top row first: premultiplied 32-bit ARGB words in the
    // machine's byte order, `stride` bytes a row. Empty for a recording. Whoever writes them calls
    // didChangePixels() before the layer is drawn or drawn into again.
    struct Pixels {
        std::uint32_t* data = nullptr;
        std::size_t stride = 0;
        int width = 0, height = 0;
    };
    Pixels pixels() const;
    void didChangePixels();
    // Every pixel transparent again, as in a new layer. Kept so, the layer takes a recording drawn into
    // it straight into its pixels, where a layer whose pixels were changed takes a copy of the
    // recording's pixels first, a band's worth of memory mapped and drawn for every draw.
    void clear();

private:
    static Ref<Layer> make(Size size, double limit, bool recording);
    Layer() = default;
    ~Layer() override = default;
    Size m_size;
    Ref<Context> m_context;
};

} // namespace platform::graphics
