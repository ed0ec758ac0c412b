#include <platform/graphics/DataConsumer.h>

namespace platform::graphics {

Ref<DataConsumer> DataConsumer::create(Put put, Done done)
{
    return Ref<DataConsumer>::adopt(new DataConsumer(std::move(put), std::move(done)));
}

} // namespace platform::graphics
