// The simulated printer's handling of the print data it receives, over arbitrary bytes: a job is kept,
// summarised (decoded, its pages counted) and replayed onto a small page and into a picture, whatever
// the bytes hold.
#include "PrintJobs.h"

#include <linewright/replay/EclDecoder.h>
#include <linewright/replay/EclReplayer.h>
#include <linewright/replay/ReplayImage.h>

#include <platform/core/Json.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static auto jobs = printersim::PrintJobs::fromFixture(platform::Json::parse("{}").value());
    const int job = jobs.value().begin();
    jobs.value().append(job, std::string_view(reinterpret_cast<const char*>(data), size));
    (void)jobs.value().end(job);

    linewright::ReplaySettings settings;
    settings.width = 64;
    settings.height = 64;
    settings.bitsPerPixel = size && (data[0] & 1) ? 2 : 1;
    const auto replay = linewright::EclReplayer::replay(linewright::EclDecoder::decode({data, size}), settings);
    for (const auto& page : replay.pages)
        (void)linewright::replayImage(page, settings.width, settings.height, 4, settings.bitsPerPixel);
    return 0;
}
