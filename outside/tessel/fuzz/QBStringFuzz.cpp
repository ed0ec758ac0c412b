// Fuzz target: two texts (split at the first line feed) through the flag, device-ID, version and JSON rules.
#include <tessel/QBString.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Aborts in every build, unlike assert, which NDEBUG removes, so the fuzzer sees a broken rule as
// a crash.
void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto cut = bytes.find('\n');
    // Without a line feed the cut is npos, so the first text is the whole input and the second is
    // empty.
    std::string_view a = bytes.substr(0, cut);
    std::string_view b = cut == std::string_view::npos ? std::string_view() : bytes.substr(cut + 1);

    check(QBString::logicalANDWithString(a, b) == QBString::logicalANDWithString(b, a));
    for (bool isLengthMax : { true, false }) {
        int forward = QBString::compareWithVersionString(a, b, isLengthMax);
        check(forward >= -1 && forward <= 1);
        // Swapping the texts must flip the sign: 1 one way requires -1 the other.
        check(forward == -QBString::compareWithVersionString(b, a, isLengthMax));
        check(QBString::compareWithVersionString(a, a, isLengthMax) == 0);
    }
    check(QBString::isEqualToDeviceID(a, b) == QBString::isEqualToDeviceID(b, a));
    if (QBString::isEqualToDeviceID(a, b))
        check(QBString::containsDeviceID(a, b) || a.find_first_of(",;") != std::string_view::npos);
    // These results are dropped; the calls only have to survive arbitrary bytes.
    QBString::containsDeviceID(bytes, a);
    QBString::jsonDictionary(bytes);
    QBString::fourCharCode(a);
    // Adding the prefix a second time must change nothing.
    auto prefixed = QBString::stringWithNorvoOnPrefix(a);
    check(QBString::stringWithNorvoOnPrefix(prefixed) == prefixed);
    return 0;
}
