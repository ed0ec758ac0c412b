/*
 * Makes reference-counted consumers from callbacks, among them one that appends to a vector.
 */
#include <platform/graphics/DataConsumer.h>

namespace platform::graphics {

Ref<DataConsumer> DataConsumer::create(Put put, Done done)
{
    return Ref<DataConsumer>::adopt(new DataConsumer(std::move(put), std::move(done)));
}

Ref<DataConsumer> DataConsumer::appendingTo(std::vector<std::uint8_t>& bytes)
{
    // The vector is captured by reference, so it must outlive the consumer.
    return create([&bytes](const std::uint8_t* data, std::size_t count) {
        bytes.insert(bytes.end(), data, data + count);
        return count;
    });
}

} // namespace platform::graphics
