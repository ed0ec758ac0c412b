// linewright-replay-png: runs the synthetic gradient page through the middleware in each of the
// three preset modes, replays the emitted command stream and writes the replayed page as a PNG
// (<folder>/<mode>.png: black, cyan, magenta and yellow planes over white). It says for each mode
// whether the replay shows exactly the input planes, every dot once; exit status 1 when not.
// Usage: linewright-replay-png <folder>
#include <linewright/replay/PngWriter.h>
#include <linewright/replay/ReplayImage.h>

#include <linewright/replay/EclReplayer.h>
#include <SyntheticPage.h>
#include <TestHost.h>

#include <array>
#include <cstdio>
#include <string>

using namespace linewright;

namespace {

// Colour codes of planes 0 to 3 and the input plane each takes (colour definition 1).
constexpr std::array<int, 4> kColourOfPlane{0, 2, 1, 4};
constexpr std::array<int, 4> kInputOfPlane{3, 0, 1, 2};

bool runMode(const char* name, const ResourceSetBuilder& set, const std::string& folder)
{
    TestHost host(set);
    if (!host.loadError().empty() || host.init() != 1) {
        std::printf("%s: the middleware did not start %s\n", name, host.loadError().c_str());
        return false;
    }
    const PresetConfig& config = set.config();
    const SyntheticPage page = SyntheticPage::gradient(config);
    for (int y = 0; y < page.height; y += 16) {
        INPUT_RASTER_2 block{};
        block.dataBytes = static_cast<uint32_t>(page.bytes);
        block.firstRaster = static_cast<uint32_t>(y);
        block.rasterCount = static_cast<uint32_t>(std::min(16, page.height - y));
        for (int k = 0; k < 4; ++k)
            block.planes[k] = page.planes[k].data() + static_cast<size_t>(y) * page.bytes;
        const FB_WRITE_REC record{1, 0, &block};
        if (!host.api().FbWrite2(host.handle(), &record, 0, 1, 0)) {
            std::printf("%s: a write failed\n", name);
            return false;
        }
    }
    if (!host.api().FbWrite2(host.handle(), nullptr, 1, 1, 0)) {
        std::printf("%s: the flush failed\n", name);
        return false;
    }
    const ReplayResult result = EclReplayer::replayHost(host, page.width, page.height);

    long wrong = 0;
    long dots = 0;
    for (int j = 0; j < 4; ++j) {
        const auto found = result.pages[0].find(kColourOfPlane[j]);
        for (int y = 0; y < page.height; ++y)
            for (int x = 0; x < page.width; ++x) {
                const int got = found == result.pages[0].end() ? 0 : found->second.at(x, y);
                if (got != (page.dot(kInputOfPlane[j], x, y) ? 1 : 0))
                    ++wrong;
                dots += got ? 1 : 0;
            }
    }
    const RgbImage image = replayImage(result.pages[0], page.width, page.height);
    const std::string path = folder + "/" + name + ".png";
    const std::string error = writePng(path, image);
    if (!error.empty()) {
        std::printf("%s: %s\n", name, error.c_str());
        return false;
    }
    std::printf("%s: %ld dots replayed into %s; %s\n", name, dots, path.c_str(),
        wrong == 0 && result.errors.empty() ? "exactly the input planes" : "differs from the input");
    return wrong == 0 && result.errors.empty();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    bool exact = runMode("band", ResourceSetBuilder::bandPrinting(), argv[1]);
    exact = runMode("interleaved", ResourceSetBuilder::interleaved(), argv[1]) && exact;
    exact = runMode("two-pass", ResourceSetBuilder::twoPassMasked(), argv[1]) && exact;
    return exact ? 0 : 1;
}
