// The band layers of a job, lent to the band workers and through the band buffer to the reader: a
// worker takes a layer to draw its band, makes the band's rows in the layer's own pixels and lends them
// to the buffer as they are; the layer comes back once the reader has taken or dropped its rows. So a
// band's rows are never copied on their way to the reader, and no more layers exist than are drawn or
// waiting to be read, each mapped once for the job.
//
// Threads: any thread takes and gives back; the pool's lock guards its layers. A take that finds every
// layer out waits until one comes back or its caller tells it to stop (woken by Wake).
#pragma once

#include <driver/utility/CCGContext.h>
#include <driver/utility/CCGLayer.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class BandLayerPool {
public:
    struct Layer {
        CCGLayer layer;
        CCGContext context;  // the layer's drawing context, anti-aliasing off
        std::uint32_t width = 0, rows = 0;
    };

    // At most `most` layers from now on (0 counts as 1); those beyond go as they come back.
    void SetMost(unsigned most);

    // A clear layer of `width` x `rows`: a free one of that size, else a new one (from the reference
    // context) while fewer than the most exist, a free one of another size going to make room, else the
    // first to come back. Null when `stopWaiting` answers true instead (asked before every wait, under
    // the pool's lock), or with the status of the layer's making.
    std::unique_ptr<Layer> Take(std::uint32_t width, std::uint32_t rows, const CCGContext& reference,
        const std::function<bool()>& stopWaiting, DriverStatus* status);
    void GiveBack(std::unique_ptr<Layer> layer);
    // Wakes the takes waiting, to ask whether to stop again.
    void Wake();
    // Layers in existence, out or free.
    unsigned Count() const;

private:
    static std::unique_ptr<Layer> Make(std::uint32_t width, std::uint32_t rows, const CCGContext& reference, DriverStatus* status);

    unsigned m_most = 1;
    mutable std::mutex m_lock;
    std::condition_variable m_returned;
    std::vector<std::unique_ptr<Layer>> m_free;
    unsigned m_count = 0;
};
