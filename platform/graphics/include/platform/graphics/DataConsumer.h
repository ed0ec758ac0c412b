// A sink of bytes that a PDF context writes its document into.
#pragma once

#include <platform/core/Object.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform::graphics {

class DataConsumer final : public Object {
public:
    // `put` takes a block and returns how many bytes it took (fewer means failure); `done` runs once when
    // the consumer is destroyed.
    using Put = std::function<std::size_t(const std::uint8_t* bytes, std::size_t count)>;
    using Done = std::function<void()>;

    static Ref<DataConsumer> create(Put put, Done done = {});
    // Appends every block to `bytes`, which must outlive the consumer.
    static Ref<DataConsumer> appendingTo(std::vector<std::uint8_t>& bytes);

    std::size_t put(const std::uint8_t* bytes, std::size_t count) { return m_put ? m_put(bytes, count) : 0; }

private:
    DataConsumer(Put put, Done done) : m_put(std::move(put)), m_done(std::move(done)) {}
    ~DataConsumer() override
    {
        if (m_done)
            m_done();
    }
    Put m_put;
    Done m_done;
};

} // namespace platform::graphics
