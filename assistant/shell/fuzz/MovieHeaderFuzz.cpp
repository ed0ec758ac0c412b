// The movie-header reader over any bytes: box sizes that lie, nest or run past the end.
#include <torvane/ZULMovieFile.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)ZULMovieFile::durationOfBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
