// Request and control dictionaries from the assistant's side into the bundle's principal object: the
// input is a property list, an array whose first dictionary goes to transport and the rest to
// messageFromApp (a lone dictionary goes to both). Hostile values get 0 or -1, never a crash, and no
// reply ever carries "UI".
#include <netsetup/front/CWispelImpl.h>

#include <testing/netsetup/FakeWiFiHelper.h>

#include <platform/core/Clock.h>
#include <platform/core/PropertyList.h>
#include <platform/core/RunLoop.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

class Checker : public CWispelDelegate {
public:
    void messageFromWispel(const platform::Value& message) override
    {
        if (!message.isDictionary() || message.contains("UI"))
            __builtin_trap();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static KLSFFakeScript* script = fakeWiFiScript();
    static platform::ScopedVirtualClock clock;
    if (!script)
        return 0;
    auto input = platform::PropertyList::read(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!input)
        return 0;
    platform::Value request = *input;
    platform::Value controls = platform::Value::array({ *input });
    if (input->isArray() && input->size() > 0) {
        request = input->at(0);
        controls = input->deepCopy();
        controls.removeAt(0);
    }
    auto checker = std::make_shared<Checker>();
    {
        auto wispel = platform::makeRef<CWispelImpl>();
        wispel->setDelegate(checker);
        int result = wispel->transport(request);
        if (result != 0 && result != -1)
            __builtin_trap();
        for (std::size_t i = 0; i < controls.size() && i < 16; ++i)
            wispel->messageFromApp(controls.at(i));
        // Long enough for every check, poll and paced reply the request can start.
        for (int step = 0; step < 8; ++step)
            clock->advance(std::chrono::seconds(5));
        platform::RunLoop::current().runUntilIdle();
    }
    return 0;
}
