// One paper a printer offers: the size of a PPD's page-size choice, or a custom size the dialog makes.
//
// Sizes and margins are in points. A paper never prints past its own edges: margins below zero (an
// imageable area larger than the sheet, as some PPDs state it) count as zero, and a paper whose margins
// leave no printable area is refused. Immutable once made, so it may be shared freely.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/Object.h>

#include <string>
#include <string_view>

namespace platform::print {

class Paper : public Object {
public:
    static constexpr std::string_view errorDomain = "platform.print.paper";
    enum ErrorCode : std::int64_t { BadSize = 1 };

    struct Margins {
        double top = 0, left = 0, bottom = 0, right = 0;
    };

    // BadSize for a width or height that is not a finite number above 0, a margin that is not finite, or
    // margins that leave no printable area. `ppdName` is empty for a custom paper.
    static Expected<Ref<Paper>> make(std::string id, std::string ppdName, std::string localizedName, double width,
        double height, Margins margins, bool custom);

    // The identifier the print system gives the paper; for a PPD's paper its choice name.
    const std::string& id() const { return m_id; }
    // The PPD's choice name; "" for a custom paper.
    const std::string& ppdName() const { return m_ppdName; }
    // The PPD's text for the choice, or the name a custom paper was given.
    const std::string& localizedName() const { return m_localizedName; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    const Margins& margins() const { return m_margins; }
    bool isCustom() const { return m_custom; }

private:
    Paper() = default;
    std::string m_id, m_ppdName, m_localizedName;
    double m_width = 0, m_height = 0;
    Margins m_margins;
    bool m_custom = false;
};

} // namespace platform::print
