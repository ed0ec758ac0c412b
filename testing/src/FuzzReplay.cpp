// Runs a libFuzzer entry point without libFuzzer: every file of the corpus as it stands, then a
// fixed number of deterministic mutations of each, so a g++ sanitizer build still shakes the reader.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

// Supplied by the harness linked in with this driver. Its return value is ignored: a fault shows
// only by ending the process, as a sanitizer report or an abort does.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Weak, so a harness without an initializer still links and the symbol's address is then null.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

std::vector<uint8_t> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void runOne(const std::vector<uint8_t>& bytes)
{
    // A copy of exactly the input's size, so a read past the end is caught.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size() ? bytes.size() : 1]);
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (!bytes.empty())
        std::memcpy(copy.get(), bytes.data(), bytes.size());
    LLVMFuzzerTestOneInput(copy.get(), bytes.size());
}

// Takes the bytes by value, so each mutation starts from the file's own content. The generator is
// shared by reference, so every call continues its sequence.
std::vector<uint8_t> mutate(std::vector<uint8_t> bytes, std::mt19937& rng)
{
    std::uniform_int_distribution<int> pick(0, 5);
    int steps = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < steps; ++i) {
        // For an empty input the position is 0, where only the insertion has any effect; the other
        // cases leave it empty.
        size_t at = bytes.empty() ? 0 : rng() % bytes.size();
        switch (pick(rng)) {
        case 0:
            if (!bytes.empty())
                bytes[at] ^= static_cast<uint8_t>(1u << (rng() % 8));
            break;
        case 1:
            if (!bytes.empty())
                bytes[at] = static_cast<uint8_t>(rng());
            break;
        case 2:
            bytes.insert(bytes.begin() + static_cast<long>(at), static_cast<uint8_t>(rng()));
            break;
        case 3:
            if (!bytes.empty())
                bytes.erase(bytes.begin() + static_cast<long>(at));
            break;
        case 4:
            // The position is below the size, so this always shortens a non-empty input, down to
            // nothing at 0.
            bytes.resize(at);
            break;
        case 5: {
            static const uint8_t extremes[] = {0x00, 0xff, 0x7f, 0x80};
            if (!bytes.empty())
                bytes[at] = extremes[rng() % 4];
            break;
        }
        }
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    // Runs before the arguments are read, since the initializer may change them.
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    int mutations = 0;
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        // The prefix is 12 characters long, so the number starts at offset 12.
        if (std::strncmp(argv[i], "--mutations=", 12) == 0) {
            mutations = std::atoi(argv[i] + 12);
            continue;
        }
        std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            for (auto& entry : std::filesystem::recursive_directory_iterator(p))
                if (entry.is_regular_file())
                    inputs.push_back(entry.path());
        } else if (std::filesystem::exists(p)) {
            inputs.push_back(p);
        }
    }
    // Directory order is unspecified, and all files draw on one generator, so the order decides
    // which mutations each file gets.
    std::sort(inputs.begin(), inputs.end());
    // The fixed seed makes runs with the same corpus and count repeat exactly on the same standard
    // library.
    std::mt19937 rng(12345);
    // The empty input runs even without a corpus. With 3 files and 100 mutations the harness is
    // called 1 + 3 * 101 = 304 times.
    runOne({});
    for (auto& path : inputs) {
        auto bytes = readFile(path);
        runOne(bytes);
        for (int m = 0; m < mutations; ++m)
            runOne(mutate(bytes, rng));
    }
    std::printf("%zu inputs, %d mutations each: no fault\n", inputs.size(), mutations);
    return 0;
}
