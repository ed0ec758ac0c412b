/*
 * Turns the text answer of the update server into a list of driver records and answers lookups on
 * it. parseDriverUpdateInfo() cuts the text into lines, walks them from the last to the first and
 * gathers fields until a line of another kind closes the block; the block must then pass the name
 * filter and the caller's condition to join the list. The rule factories build such conditions,
 * each with its own memory of the keys already taken. The lookups only read m_models and hand out
 * shared records, or null when nothing fits.
 */
#include <updraft/QBCenUpdateModels.h>

#include <tessel/QBString.h>

#include <cctype>
#include <limits>
#include <unordered_set>

namespace {

// Line breaks of the answer: LF, CR, VT, FF, U+0085, U+2028, U+2029; CR LF counts as one.
std::vector<std::string_view> splitLines(std::string_view text)
{
    // The pieces are views into the given text, so that text must outlive them.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t breakLength = 0;
        // Bytes from 0x80 up are negative where char is signed, so the tests against 0xC2 and 0xE2
        // need the unsigned value.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\r')
            breakLength = (i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        else if (c == '\n' || c == '\v' || c == '\f')
            breakLength = 1;
        else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85)
            breakLength = 2;
        else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80
            && (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9))
            breakLength = 3;
        if (breakLength) {
            lines.push_back(text.substr(start, i - start));
            i += breakLength;
            start = i;
        } else {
            ++i;
        }
    }
    // The rest is added even when it is empty: "a\n" gives "a" and "", and an empty text gives one
    // empty line.
    lines.push_back(text.substr(start));
    return lines;
}

// The download location with every character a URL may not hold percent-encoded; nothing when unusable.
std::optional<platform::URL> locationURL(std::string_view text)
{
    static constexpr std::string_view allowed = "-._~:/?#[]@!$&'()*+,;=";
    auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    std::string encoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // A percent sign stays only in front of two hex digits, so text that is already encoded is
        // not encoded twice: "a b%20c%" becomes "a%20b%20c%25".
        bool keep = std::isalnum(c) || allowed.find(static_cast<char>(c)) != std::string_view::npos
            || (c == '%' && i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2]));
        // Bytes of a multi-byte character are encoded one by one, whatever isalnum() says about
        // them in the current locale.
        if (c < 0x80 && keep) {
            encoded += static_cast<char>(c);
        } else {
            static constexpr char digits[] = "0123456789ABCDEF";
            encoded += '%';
            encoded += digits[c >> 4];
            encoded += digits[c & 15];
        }
    }
    if (encoded.empty())
        return std::nullopt;
    return platform::URL::parse(encoded);
}

// The integer value of a text: leading blanks, an optional sign, digits; 0 for none or a negative
// number; held at the largest value instead of overflowing.
std::uint64_t integerValue(std::string_view text)
{
    // Reading stops at the first character that is no digit, so " 12kB" gives 12 and "-5" gives 0.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::uint64_t value = 0;
    constexpr auto largest = std::numeric_limits<std::uint64_t>::max();
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        unsigned digit = static_cast<unsigned>(text[i] - '0');
        // The test runs before the multiplication, because an unsigned overflow would wrap round
        // to a small number. Once the value is at the largest it stays there for all further
        // digits.
        value = value > (largest - digit) / 10 ? largest : value * 10 + digit;
    }
    return negative ? 0 : value;
}

// Names are compared by the device-ID rule, not byte by byte. An empty list lets no name through,
// unlike an absent one, for which the parser skips this test.
bool filterContains(const std::vector<std::string>& names, std::string_view name)
{
    for (const auto& entry : names)
        if (QBString::isEqualToDeviceID(entry, name))
            return true;
    return false;
}

// Builds a condition that accepts a candidate when its key has not been seen before; a candidate
// without a key is accepted each time.
QBCenUpdateModels::Condition keyRule(std::function<std::optional<std::string>(const QBCenUpdateModel&)> key)
{
    // Copies of the returned condition share this set. It also outlives a parse, so a condition
    // used for a second text still refuses the keys of the first; make a new one for each parse.
    auto taken = std::make_shared<std::unordered_set<std::string>>();
    return [taken, key = std::move(key)](const QBCenUpdateModels::List&, const QBCenUpdateModel& candidate) {
        auto value = key(candidate);
        if (!value)
            return true;
        return taken->insert(*value).second;
    };
}

} // namespace

// An absent text leaves the list empty. No error pointer is passed on, so a "Message=" line ends
// the parse without being reported here.
QBCenUpdateModels::QBCenUpdateModels(const std::optional<std::string>& text,
    const std::optional<std::vector<std::string>>& names, Condition condition)
{
    if (text)
        m_models = parseDriverUpdateInfo(*text, names, condition, nullptr);
}

QBCenUpdateModels::QBCenUpdateModels(List records)
    : m_models(std::move(records))
{
}

// Returns the records found, which may be none. The error is written only for a "Message=" line,
// so the caller's value stays untouched in the other cases.
QBCenUpdateModels::List QBCenUpdateModels::parseDriverUpdateInfo(std::string_view text,
    const std::optional<std::vector<std::string>>& names, const Condition& condition, std::optional<platform::Error>* error)
{
    List list;
    if (text.empty())
        return list;
    auto lines = splitLines(text);

    bool open = false;
    bool macOS = false;
    std::string name;
    std::optional<std::string> version;
    std::optional<platform::URL> url;
    std::uint64_t size = 0;
    std::optional<std::string> extra;

    // For the lines "", "[M1;MacX10.14]", "DriverVersion=1.2" the version is read first, then the
    // name M1, and the empty line adds the record. The list therefore runs from the last block of
    // the answer to its first, and the duplicate rules keep the block that stands lowest.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        std::string_view l = *line;
        auto bracket = l.find('[');
        auto semicolon = l.find(';');
        // The name is the text between bracket and semicolon: "[XP 1;MacX10.14]" gives "XP 1".
        // This test comes before the field tests, so a line with such a pair is a header whatever
        // else it holds.
        if (bracket != std::string_view::npos && semicolon != std::string_view::npos && semicolon > bracket) {
            name = std::string(l.substr(bracket + 1, semicolon - bracket - 1));
            macOS = l.find("MacX10") != std::string_view::npos;
            open = true;
        } else if (l.find("DriverVersion=") != std::string_view::npos) {
            version = std::string(l.substr(14));
        } else if (l.find("DriverLocation=") != std::string_view::npos) {
            url = locationURL(l.substr(15));
        } else if (l.find("DriverSize=") != std::string_view::npos) {
            size = integerValue(l.substr(11));
        } else if (l.find("ScannerDriver=") != std::string_view::npos) {
            extra = std::string(l.substr(14));
        } else if (l.find("Message=") != std::string_view::npos) {
            // The walk ends here even if the caller wants no error; blocks below this line are
            // already in the list, blocks above it are not read.
            if (error) {
                std::string message(l.substr(8));
                *error = platform::Error(errorDomain, -1, message);
            }
            return list;
        } else {
            // A line of another kind closes the block. Without a header seen, or with one that
            // lacks "MacX10", the gathered fields are dropped.
            if (open && macOS) {
                QBCenUpdateModel candidate(name, version, url, size, extra);
                // The name filter runs first, so a record it refuses never reaches the condition
                // and cannot take a key from a later one.
                if ((!names || filterContains(*names, candidate.name())) && (!condition || condition(list, candidate)))
                    list.push_back(std::make_shared<QBCenUpdateModel>(std::move(candidate)));
            }
            // All fields are cleared, or a block that lacks a version or size would inherit the
            // one of the block below it.
            open = macOS = false;
            name.clear();
            version.reset();
            url.reset();
            size = 0;
            extra.reset();
        }
    }
    return list;
}

// An empty name is a key like any other here, so only the first nameless record is kept.
QBCenUpdateModels::Condition QBCenUpdateModels::exactNameRule()
{
    return keyRule([](const QBCenUpdateModel& model) { return std::optional<std::string>(model.name()); });
}

QBCenUpdateModels::Condition QBCenUpdateModels::deviceIDNameRule()
{
    // Two names are equal under the device-ID rule exactly when their comparison forms are; an empty
    // name equals nothing, so it is never a duplicate.
    return keyRule([](const QBCenUpdateModel& model) -> std::optional<std::string> {
        auto key = QBString::normalizedDeviceID(model.name());
        if (key.empty())
            return std::nullopt;
        return key;
    });
}

// Records without a scanner driver have no key, so none of them counts as a duplicate.
QBCenUpdateModels::Condition QBCenUpdateModels::exactScannerDriverRule()
{
    return keyRule([](const QBCenUpdateModel& model) { return model.scannerDriver(); });
}

// An index past the end gives null.
QBCenUpdateModels::Model QBCenUpdateModels::moodelAtIndex(std::size_t index) const
{
    return index < m_models.size() ? m_models[index] : nullptr;
}

// The match is exact and case-sensitive; with equal names the first in list order wins.
QBCenUpdateModels::Model QBCenUpdateModels::modelForName(std::string_view name) const
{
    for (const auto& model : m_models)
        if (model->name() == name)
            return model;
    return nullptr;
}

QBCenUpdateModels::Model QBCenUpdateModels::modelForDeviceID(std::string_view deviceID) const
{
    for (const auto& model : m_models)
        if (QBString::isEqualToDeviceID(model->name(), deviceID))
            return model;
    return nullptr;
}

std::vector<std::string> QBCenUpdateModels::names() const
{
    std::vector<std::string> result;
    for (const auto& model : m_models)
        result.push_back(model->name());
    return result;
}

// Records without a scanner driver are left out, so positions here need not match those of
// names().
std::vector<std::string> QBCenUpdateModels::scanerDrivers() const
{
    std::vector<std::string> result;
    for (const auto& model : m_models)
        if (model->scannerDriver())
            result.push_back(*model->scannerDriver());
    return result;
}

// Plain, case-sensitive substring search; an empty text is found in every name and returns the
// whole list.
QBCenUpdateModels::List QBCenUpdateModels::updateModelsContainsName(std::string_view text) const
{
    List result;
    for (const auto& model : m_models)
        if (model->name().find(text) != std::string::npos)
            result.push_back(model);
    return result;
}

// The flag is read before each visit, so a visitor that sets it ends the walk after the current
// record.
void QBCenUpdateModels::enumerateUpdateModelsUsingBlock(const Visitor& visitor) const
{
    bool stop = false;
    for (std::size_t i = 0; i < m_models.size() && !stop; ++i)
        visitor(m_models[i], i, stop);
}

std::string QBCenUpdateModels::description() const
{
    if (m_models.empty())
        return "no models";
    std::string text;
    for (const auto& model : m_models)
        text += "----\n" + model->description() + "\n----";
    return text;
}

// The record is looked up under the name with "Info" added: "Setup" finds the record "SetupInfo".
QBCenUpdateModels::Model QBCenUpdateModels::softwareRecordForName(std::string_view name) const
{
    return modelForName(std::string(name) + "Info");
}
