/*
 * Builds a Paper only from a size and margins that leave something to print on, so what make
 * returns has finite sides above zero and margins of zero or more.
 */
#include <platform/print/Paper.h>

#include <algorithm>
#include <cmath>

namespace platform::print {

Expected<Ref<Paper>> Paper::make(std::string id, std::string ppdName, std::string localizedName, double width,
    double height, Margins margins, bool custom)
{
    // The lambda reads id by reference for its message, so id may be moved from only after the
    // last check.
    auto bad = [&](std::string message) {
        return Error(std::string(errorDomain), BadSize, "paper \"" + id + "\": " + std::move(message));
    };
    if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0)
        return bad("its size is not above zero");
    // Negative margins become 0. The finite test must come first: std::max(NaN, 0.0) gives NaN,
    // and the comparisons below would then let it through.
    for (double* margin : { &margins.top, &margins.left, &margins.bottom, &margins.right }) {
        if (!std::isfinite(*margin))
            return bad("a margin is not a number");
        *margin = std::max(*margin, 0.0);
    }
    // Equality is refused too: left 50 and right 50 on a width of 100 leave 0.
    if (margins.left + margins.right >= width || margins.top + margins.bottom >= height)
        return bad("its margins leave nothing to print on");
    Ref<Paper> paper(new Paper, adoptRef);
    paper->m_id = std::move(id);
    paper->m_ppdName = std::move(ppdName);
    paper->m_localizedName = std::move(localizedName);
    paper->m_width = width;
    paper->m_height = height;
    paper->m_margins = margins;
    paper->m_custom = custom;
    return paper;
}

} // namespace platform::print
