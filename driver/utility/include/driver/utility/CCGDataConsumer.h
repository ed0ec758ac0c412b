// Owning wrapper of a data consumer.
#pragma once

#include <driver/utility/CCFObject.h>

#include <platform/graphics/DataConsumer.h>

class CCGDataConsumer : public CCFObject {
public:
    ~CCGDataConsumer() override { Release(); }
    // A consumer that appends to the mutable data (kept alive by the consumer); -50 before OS X 10.4.
    DriverStatus CreateWithCFData(void const* mutableData);
    operator platform::graphics::DataConsumer*() const;
};
