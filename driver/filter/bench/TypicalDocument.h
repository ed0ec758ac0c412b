// A document of the kind users print, made for the whole-road benchmark: A4 pages of body text in the
// standard fonts, headings on coloured and shaded bars, charts and tables drawn as vector graphics, and photographs
// (JPEG images of a few megapixels drawn from noise, each page its own) in five layouts: an article, a
// report, a sheet of photographs, a letter and a brochure. The same page count always gives the same bytes.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace road_bench {

// A PDF of `pages` A4 pages, the five layouts in turn.
std::vector<std::uint8_t> typicalDocument(int pages);

} // namespace road_bench
