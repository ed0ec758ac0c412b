// State reasons and a request date through the printer-status poll of each reply kind (single roll, two
// rolls, the paper-setting field of any length and version): the condition stays within 0 to 4 and no
// decoder reads past the 256-byte reply (AddressSanitizer guards the reads).
#include <calderin/CDRXV2MultiRollPrinterStatus.h>
#include <calderin/CDRXV2PaperSettingInfoPrinterStatus.h>

#include <platform/core/Clock.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class FuzzQueue final : public CDRXV2PMPrinter {
public:
    OSStatus copyLiveState(platform::print::Printer::State& outState, platform::Value& out) const override
    {
        outState = state;
        auto list = platform::Value::array();
        for (const auto& reason : reasons)
            list.append(platform::Value::string(reason));
        out = platform::Value::dictionary({ { "printer-state-reasons", list } });
        return kDRXNoErr;
    }
    OSStatus sendCommand(std::string_view, const std::string&) const override { return kDRXNoErr; }

    platform::print::Printer::State state = platform::print::Printer::State::Idle;
    std::vector<std::string> reasons;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    static platform::ScopedVirtualClock* clock = new platform::ScopedVirtualClock;
    // First byte: the queue state and whether a request was sent; second: seconds waited after it.
    auto queue = platform::makeRef<FuzzQueue>();
    queue->state = static_cast<platform::print::Printer::State>(3 + data[0] % 3);
    const bool request = data[0] & 0x80;
    std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    for (std::size_t start = 0; start <= text.size();) {
        auto end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        queue->reasons.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    platform::Ref<CDRXV2PrinterStatusReply> reply;
    switch ((data[0] >> 3) & 3) {
    case 1:
        reply = platform::makeRef<CDRXV2MultiRollPrinterStatusReply>();
        break;
    case 2:
        reply = platform::makeRef<CDRXV2PaperSettingInfoPrinterStatusReply>();
        break;
    case 3:
        reply = platform::makeRef<CDRXV2LFPPaperSettingInfoPrinterStatusReply>();
        break;
    default:
        reply = platform::makeRef<CDRXV2PrinterStatusReply>();
    }
    reply->onInitialize(queue);
    if (request)
        reply->sendReplyPritnerStatusMessage();
    (*clock)->advance(std::chrono::seconds(data[1] % 40));
    const std::int32_t condition = reply->sendGetPritnerStatusMessage();
    if (condition < 0 || condition > 4)
        std::abort();
    reply->getStatusReplyRollPaperWidthDot();
    return 0;
}
