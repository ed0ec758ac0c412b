// The number formatters of the panes' fields and the text conversions behind them, with a full stop and
// with a comma as the locale's decimal separator.
#include <calderin/CDRXV2IntegerFormatter.h>
#include <calderin/CDRXV2RealNumberFormatter.h>
#include <calderin/UDRXV2DataTranslation.h>
#include <calderin/UDRXV2Formatter.h>

#include <platform/core/TestHook.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Puts a decimal separator in force through the test hook for as long as the object lives. The
// tests declare one before they build a formatter or convert any text, and one per loop turn, so
// each turn works with its own separator.
class ScopedSeparator {
public:
    explicit ScopedSeparator(std::string separator)
        : m_scope(std::make_shared<UDRXV2Formatter::DecimalSeparator>(std::move(separator)))
    {
    }

private:
    platform::TestHook<UDRXV2Formatter::DecimalSeparator>::Scoped m_scope;
};

struct Typed {
    const char* text;
    bool accepted;
};

// Checks two things for each text: the verdict on the partial string, and that the formatter left
// the replacement alone. The optional is new for each case, so a replacement made for one text
// cannot be blamed on the next.
template <class F> void expectTyping(F& formatter, std::initializer_list<Typed> cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<std::string> replacement;
        EXPECT_EQ(formatter.isPartialStringValid(c.text, replacement), c.accepted);
        EXPECT_FALSE(replacement) << "typing is never replaced";
    }
}

struct Ended {
    const char* text;
    const char* kept;
};

// Compares texts, not numbers, so a formatter that turned "50" into "50.0" would fail here.
template <class F> void expectEnd(F& formatter, std::initializer_list<Ended> cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatter.stringForEndOfEditing(c.text), c.kept);
    }
}

TEST(IntegerFormatter, TypingChecksCharactersAndTheEndClampsIntoTheLimits)
{
    CDRXV2IntegerFormatter formatter;
    // No limits are set yet. A lone minus has to pass because "-123456" is typed through it, while
    // a minus after a digit or a leading plus is refused.
    expectTyping(formatter, { { "", true }, { "-", true }, { "-123456", true }, { "12-3", false }, { "1a", false },
                                { "+1", false } });
    expectEnd(formatter, { { "-123456", "-123456" } });

    formatter.setMinValue(10);
    formatter.setMaxValue(100);
    // "5" on the way to "50" is no longer replaced by 10.
    expectTyping(formatter, { { "5", true }, { "50", true }, { "150", true }, { "-", true } });
    // With limits 10 to 100, "5" rises to 10 and "150" falls to 100. A lone minus holds no number
    // and ends as the minimum, but an empty field stays empty.
    expectEnd(formatter, { { "5", "10" }, { "50", "50" }, { "150", "100" }, { "-", "10" }, { "", "" } });

    formatter.setMinValue(5);
    formatter.setMaxValue(5);
    expectEnd(formatter, { { "999", "999" } }); // equal limits: no range
}

TEST(IntegerFormatter, LimitsBeyond32BitsAreReadWithSaturation)
{
    CDRXV2IntegerFormatter formatter;
    formatter.setMinValue(-5);
    formatter.setMaxValue(5'000'000'000);
    // 4294967297 is 2^32 + 1: cut to 32 bits it would become 1, which also lies within the limits
    // and would go unnoticed by clamping. The 23-digit numbers do not fit 64 bits either, so they
    // must saturate with the right sign before they are clamped to 5000000000 and -5.
    expectEnd(formatter, { { "4294967297", "4294967297" }, { "99999999999999999999999", "5000000000" },
                             { "-99999999999999999999999", "-5" } });

    // Reading stops at the first character that is no digit, so "12abc" gives 12, and text without
    // digits gives 0. The long numbers sit on the edges: 9223372036854775808 is one above the
    // largest value and saturates, while the same digits with a minus are exactly the smallest
    // value.
    const struct {
        const char* text;
        std::int64_t value;
    } reads[] = { { "", 0 }, { "-", 0 }, { "12abc", 12 }, { "9223372036854775807", 9223372036854775807 },
        { "9223372036854775808", std::numeric_limits<std::int64_t>::max() },
        { "-9223372036854775808", std::numeric_limits<std::int64_t>::min() },
        { "-99999999999999999999", std::numeric_limits<std::int64_t>::min() } };
    for (const auto& r : reads) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(UDRXV2Formatter::integerValueWithString(r.text), r.value);
    }
}

TEST(RealNumberFormatter, TypingChecksSeparatorAndDigitsAndTheEndClampsIntoTheLimits)
{
    // The last separator is two bytes long, so code that takes the separator for a single char
    // fails on it.
    for (const char* separator : { ".", ",", "\xd9\xab" }) {
        SCOPED_TRACE(separator);
        ScopedSeparator scoped(separator);
        const std::string s = separator;
        CDRXV2RealNumberFormatter formatter;
        // Writes the whole separator for each full stop, so the cases can be spelled once:
        // "-12.34" becomes "-12,34" in the comma's turn.
        const auto t = [&](const char* text) {
            std::string out;
            for (const char* p = text; *p; ++p)
                out += *p == '.' ? s : std::string(1, *p);
            return out;
        };
        std::optional<std::string> none;
        // Without any setup the formatter takes two decimals: "-12.34" passes and "-12.345" does
        // not.
        for (const auto& [text, accepted] : std::initializer_list<std::pair<const char*, bool>> {
                 { "-12.34", true }, { "-12.345", false }, { "1.2.3", false }, { "1-2", false }, { "", true } }) {
            SCOPED_TRACE(text);
            EXPECT_EQ(formatter.isPartialStringValid(t(text), none), accepted);
        }
        formatter.setMinValue(0.5);
        formatter.setMaxValue(100);
        EXPECT_TRUE(formatter.isPartialStringValid(t("150"), none));
        EXPECT_FALSE(formatter.isPartialStringValid(t("1.234"), none));
        // A clamped value is written anew with two decimals, hence "100.00" and "0.50". A value
        // inside the limits keeps the text as typed: "12.5" does not become "12.50".
        EXPECT_EQ(formatter.stringForEndOfEditing(t("150")), t("100.00"));
        EXPECT_EQ(formatter.stringForEndOfEditing(t("0.1")), t("0.50"));
        EXPECT_EQ(formatter.stringForEndOfEditing("-"), t("0.50"));
        EXPECT_EQ(formatter.stringForEndOfEditing(t("12.5")), t("12.5"));
    }
}

TEST(UDRXV2Formatter, DecimalTextIsReadAndWrittenWithTheLocalesSeparator)
{
    for (const char* separator : { ".", "," }) {
        SCOPED_TRACE(separator);
        ScopedSeparator scoped(separator);
        const std::string s = separator;
        // Replaces one char by one char, which is why this test uses single-byte separators only.
        const auto t = [&](std::string text) {
            for (auto& c : text)
                if (c == '.')
                    c = s[0];
            return text;
        };
        const struct {
            const char* text;
            double value;
        } reads[] = { { "-0.5", -0.5 }, { "12", 12 }, { "", 0 }, { "1.2.3", 1.2 }, { "-", 0 } };
        for (const auto& r : reads) {
            SCOPED_TRACE(r.text);
            EXPECT_DOUBLE_EQ(UDRXV2Formatter::doubleValueWithFormattedString(t(r.text)), r.value);
        }
        // 9.996 with two digits carries into a new integer digit, -0.25 must keep its sign before
        // a zero, and 0 digits leaves the separator out.
        const struct {
            double value;
            std::uint32_t digits;
            const char* text;
        } writes[] = { { 3.14159, 3, "3.142" }, { 2.999, 2, "3.00" }, { -1.5, 1, "-1.5" }, { -0.25, 2, "-0.25" },
            { 7, 0, "7" }, { 9.996, 2, "10.00" }, { -9.996, 2, "-10.00" } };
        for (const auto& w : writes) {
            SCOPED_TRACE(w.text);
            const auto text = UDRXV2Formatter::formattedStringWithDoubleValue(w.value, w.digits);
            EXPECT_EQ(text, t(w.text));
            // Rounding may move the value by half a unit of the last written place: 0.005 for two
            // digits, and 9.996 comes back as 10.00, off by 0.004. The 1e-9 absorbs floating-point
            // error.
            EXPECT_NEAR(UDRXV2Formatter::doubleValueWithFormattedString(text), w.value, 0.5 * std::pow(10.0, -double(w.digits)) + 1e-9)
                << "read back";
        }
        EXPECT_EQ(UDRXV2Formatter::formattedStringWithDoubleStringValue(t("1.005"), 1), t("1.0"));
    }
    // 17 characters are the 1, a one-byte separator and 15 digits, however many digits are asked
    // for.
    EXPECT_EQ(UDRXV2Formatter::formattedStringWithDoubleValue(1.5, 4000000000u).size(), 17u) << "at most 15 digits";
}

} // namespace

// Codes written in the source share one packing; a wrong length does not compile.
static_assert(drxOSType("caut") == 0x63617574u);
// The first character lands in the highest byte: "O" is 0x4F at the front and "t" is 0x74 at the
// end. Eight characters fill 64 bits.
static_assert(drxDataID("OSColMat") == 0x4F53436F6C4D6174u);
// A four-character data ID has the same value as the four-character code, so the two can be
// compared directly.
static_assert(drxDataID("PSrc") == drxOSType("PSrc"));
