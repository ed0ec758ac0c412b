/*
 * Decides from the entries of an RCX file whether its package is newer than the version a device
 * reports. A model comes from raw bytes or from a stored dictionary; compare() first runs the
 * file's own pattern checks, then picks the printer or the scanner comparison by m_kind. Both cut
 * the versions into pieces with applyFormat() and compare these as text. The results are 1, 0 and
 * -1, where 0 also stands for versions that cannot be compared.
 */
#include <updraft/QBRCXDataModel.h>

#include <regex.h>

#include <map>

using platform::Value;

namespace {

// Upper limit for the patterns handed to regcomp(); a longer one counts as no match.
constexpr std::size_t maxPatternLength = 1024;

// Returns at least one piece, an empty one for an empty text. The separator must not be empty,
// since the search would then never advance.
std::vector<std::string_view> split(std::string_view text, std::string_view separator)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        auto at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

std::string withoutBlanks(std::string_view text)
{
    std::string result;
    for (char c : text)
        if (c != ' ')
            result += c;
    return result;
}

// One wildcard pattern against a target; false when it does not compile.
bool oneMatches(std::string_view pattern, std::string_view target)
{
    // The regex calls read C strings and would stop at a NUL, judging only a part of the text, so
    // such input counts as no match.
    if (pattern.size() > maxPatternLength || pattern.find('\0') != std::string_view::npos
        || target.find('\0') != std::string_view::npos)
        return false;
    // The expression is not anchored, so a pattern may match anywhere inside the target. "1?0*"
    // becomes "1.0[[:graph:]]*": the star covers visible characters and no blanks, the question
    // mark exactly one character.
    std::string expression;
    for (char c : pattern) {
        if (c == '.')
            expression += "\\.";
        else if (c == '*')
            expression += "[[:graph:]]*";
        else if (c == '?')
            expression += '.';
        else
            expression += c;
    }
    regex_t compiled;
    if (regcomp(&compiled, expression.c_str(), REG_EXTENDED | REG_NOSUB) != 0)
        return false;
    std::string subject(target);
    bool found = regexec(&compiled, subject.c_str(), 0, nullptr, 0) == 0;
    // Only a pattern that compiled reaches this point, and its memory must be released whether or
    // not it matched.
    regfree(&compiled);
    return found;
}

// Puts a star at both ends unless one is there: "12" becomes "*12*", and an empty pattern a single
// "*".
std::string widened(std::string_view pattern)
{
    std::string result(pattern);
    if (result.empty() || result.front() != '*')
        result.insert(result.begin(), '*');
    if (result.back() != '*')
        result += '*';
    return result;
}

// Compares bytes, not numbers: "10" sorts before "9". Pieces of equal width are needed for the
// order to follow the numbers.
int textOrder(const std::string& a, const std::string& b)
{
    int order = a.compare(b);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// Item by item from the first; the first difference decides.
int compareItems(const std::vector<std::string>& left, const std::vector<std::string>& right)
{
    // The right list must be at least as long as the left; comparePrinter() makes sure that both
    // have the same size.
    for (std::size_t i = 0; i < left.size(); ++i)
        if (int order = textOrder(left[i], right[i]))
            return order;
    return 0;
}

// Reads "(4,1)" as start 4 and count 1, and "(6)" as start 6 with no count, which means up to the
// end. The outputs are written only on success.
bool parseTerm(std::string_view term, std::size_t& start, std::optional<std::size_t>& count)
{
    if (term.size() < 3 || term.front() != '(' || term.back() != ')')
        return false;
    auto numbers = split(term.substr(1, term.size() - 2), ",");
    if (numbers.size() > 2)
        return false;
    std::size_t parsed[2] = { 0, 0 };
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // At most nine digits are taken, so the sum below cannot overflow.
        if (numbers[i].empty() || numbers[i].size() > 9)
            return false;
        for (char c : numbers[i]) {
            if (c < '0' || c > '9')
                return false;
            parsed[i] = parsed[i] * 10 + static_cast<std::size_t>(c - '0');
        }
    }
    start = parsed[0];
    count = numbers.size() == 2 ? std::optional<std::size_t>(parsed[1]) : std::nullopt;
    return true;
}

} // namespace

QBRCXDataModel::QBRCXDataModel(QBRCXParser::Information information, int kind)
    : m_information(std::move(information))
    , m_kind(kind)
{
}

// Returns null unless section A carries an accepted header version under "1" and a known file type
// under "2". Names are looked up in upper case, as the parser stores them.
std::shared_ptr<QBRCXDataModel> QBRCXDataModel::initWithRCXData(std::string_view bytes)
{
    auto information = QBRCXParser::parseData(bytes);
    if (!information)
        return nullptr;
    // Without a valid header version and file type there is no information, and so no model.
    auto section = information->find("A");
    if (section == information->end())
        return nullptr;
    auto header = section->second.find("1");
    auto type = section->second.find("2");
    if (header == section->second.end() || (header->second != "2" && header->second != "3") || type == section->second.end())
        return nullptr;
    // Maps the file type to the kind that compare() switches on: 0, 1 and 4 take the printer path,
    // 2 and 3 the scanner path.
    static const std::map<std::string, int> kinds { { "8", 0 }, { "11", 1 }, { "13", 2 }, { "16", 3 }, { "15", 4 } };
    auto kind = kinds.find(type->second);
    if (kind == kinds.end())
        return nullptr;
    auto model = std::make_shared<QBRCXDataModel>();
    model->m_information = std::move(*information);
    model->m_kind = kind->second;
    return model;
}

// Reads back what dictionaryRepresentation() writes; the two key names must stay the same in both.
// Entries of a wrong type are skipped, and the header checks of initWithRCXData() are not
// repeated.
std::shared_ptr<QBRCXDataModel> QBRCXDataModel::initWithDictionary(const Value& dictionary)
{
    if (!dictionary.isDictionary())
        return nullptr;
    QBRCXParser::Information information;
    auto sections = dictionary.get("dictionary_RCXDataInformation");
    if (sections.isDictionary())
        for (const auto& [name, entries] : sections.asDictionary())
            if (entries.isDictionary()) {
                auto& section = information[name];
                for (const auto& [key, text] : entries.asDictionary())
                    if (text.isString())
                        section[key] = text.asString();
            }
    // A number outside the range from 0 to noValidFile is replaced by noValidFile.
    auto kind = dictionary.get("int_VersionCheckKind").toInteger(noValidFile);
    return std::make_shared<QBRCXDataModel>(std::move(information),
        kind >= 0 && kind <= noValidFile ? static_cast<int>(kind) : noValidFile);
}

Value QBRCXDataModel::dictionaryRepresentation() const
{
    auto sections = Value::dictionary();
    for (const auto& [name, entries] : m_information) {
        auto section = Value::dictionary();
        for (const auto& [key, text] : entries)
            section.set(key, text);
        sections.set(name, section);
    }
    return Value::dictionary({ { "int_VersionCheckKind", m_kind }, { "dictionary_RCXDataInformation", sections } });
}

// Keeps a missing entry apart from an empty one; passesChecks() relies on that difference.
std::optional<std::string> QBRCXDataModel::value(std::string_view section, std::string_view key) const
{
    auto found = m_information.find(std::string(section));
    if (found == m_information.end())
        return std::nullopt;
    auto entry = found->second.find(std::string(key));
    if (entry == found->second.end())
        return std::nullopt;
    return entry->second;
}

// True as soon as one of the comma-separated patterns matches.
bool QBRCXDataModel::patternMatches(std::string_view patterns, std::string_view target)
{
    for (auto pattern : split(patterns, ","))
        if (oneMatches(pattern, target))
            return true;
    return false;
}

// Cuts a version into the pieces a format names. With "$(0,5),$(10,1)+$(11,1)+$(8,2)" the version
// "ABCDEFGHIJKLMNOPQ" gives "ABCDE" and "KLIJ": terms joined by "+" form one piece, in the order
// written. A malformed term voids the whole format, and the empty list tells the caller that
// nothing can be compared.
std::vector<std::string> QBRCXDataModel::applyFormat(std::string_view format, std::string_view version)
{
    std::vector<std::string> values;
    // Items are split at ",$" because a bare comma also stands inside the brackets.
    for (auto rawItem : split(format, ",$")) {
        std::string item;
        for (char c : rawItem)
            if (c != '$')
                item += c;
        std::string joined;
        for (auto term : split(item, "+")) {
            std::size_t start = 0;
            std::optional<std::size_t> count;
            if (!parseTerm(term, start, count))
                return {};
            // substr() throws when the start lies past the end, so a term beyond a short version
            // adds nothing and its piece may stay empty.
            if (start < version.size())
                joined += version.substr(start, count.value_or(std::string_view::npos));
        }
        values.push_back(std::move(joined));
    }
    return values;
}

// Runs the file's pattern entries in a fixed order; a version that fails one is not compared at
// all.
bool QBRCXDataModel::passesChecks(std::string_view version) const
{
    if (auto endPatterns = value("A", "12"); endPatterns && !endPatterns->empty()) {
        // From twelve characters up only the last eleven are tested: a version of 17 characters is
        // matched from index 6 on.
        std::string_view target = version.size() >= 12 ? version.substr(version.size() - 11) : version;
        if (!patternMatches(*endPatterns, target))
            return false;
    }
    if (auto wholePatterns = value("A", "16"); wholePatterns && !wholePatterns->empty())
        if (!patternMatches(*wholePatterns, version))
            return false;
    // When entry 14 is present it decides alone, and entry 15 is not looked at.
    if (auto possible = value("A", "14")) {
        bool any = false;
        for (auto pattern : split(*possible, ","))
            any = any || oneMatches(widened(pattern), version);
        return any;
    }
    if (auto impossible = value("A", "15")) {
        for (auto pattern : split(*impossible, ","))
            if (oneMatches(widened(pattern), version))
                return false;
    }
    return true;
}

// Kinds 1 and 4 bring their format in the file; for kind 0 it follows from the length of the
// device version and the package version. No format means that the versions are not comparable.
std::optional<std::string> QBRCXDataModel::printerFormat(std::string_view version) const
{
    std::optional<std::string> format;
    if (m_kind == 1 || m_kind == 4) {
        format = value("D", "7");
    } else if (m_kind == 0) {
        auto packageVersion = value("D", "3");
        bool fy10 = packageVersion && patternMatches("*0000.FY10", *packageVersion);
        // The offsets for 11 characters are those for 17 moved down by six: 10, 11 and 8 become 4,
        // 5 and 2, so "ABCDEFGHIJK" gives "EFCD".
        if (version.size() == 17)
            format = fy10 ? "$(0,6)" : "$(0,5),$(10,1)+$(11,1)+$(8,2)";
        else if (version.size() == 11 && !fy10)
            format = "$(4,1)+$(5,1)+$(2,2)";
    }
    // A blank between comma and "$" would hide the ",$" at which applyFormat() splits.
    if (format)
        format = withoutBlanks(*format);
    return format;
}

int QBRCXDataModel::comparePrinter(std::string_view version, std::optional<std::string_view> target) const
{
    auto format = printerFormat(version);
    auto reference = target ? std::optional<std::string>(std::string(*target)) : value("D", "3");
    if (!format || !reference)
        return 0;
    // One format cuts both texts, so pieces at the same position can be compared.
    auto packageValues = applyFormat(*format, *reference);
    auto deviceValues = applyFormat(*format, version);
    if (packageValues.empty() || deviceValues.empty() || packageValues.size() != deviceValues.size())
        return 0;
    // Without a target 1 means that the package is newer than the device; with a target 1 means
    // that the device is newer than the target.
    return target ? compareItems(deviceValues, packageValues) : compareItems(packageValues, deviceValues);
}

int QBRCXDataModel::compareScanner(std::string_view version, std::optional<std::string_view> target) const
{
    // A scanner version is a row of eight-character records, four for the part and four for its
    // version; any other length is not comparable.
    if (version.empty() || version.size() % 8 != 0)
        return 0;
    std::map<std::string, std::string> parts;
    // "SCN 0102ABCD0103" gives SCN with 0102 and ABCD with 0103. Blanks that fill a column are
    // removed, so the names can equal the identifiers in the file; a repeated part keeps its last
    // version.
    for (std::size_t at = 0; at < version.size(); at += 8)
        parts[withoutBlanks(version.substr(at, 4))] = withoutBlanks(version.substr(at + 4, 4));
    // Any part newer decides for newer; else any part older for older (sections in name order).
    bool anyOlder = false;
    bool anyNewer = false;
    for (const auto& [name, section] : m_information) {
        // Only sections whose name starts with "Z_" describe scanner parts.
        if (name.rfind("Z_", 0) != 0)
            continue;
        auto get = [&](const char* key) {
            auto found = section.find(key);
            return found == section.end() ? std::string() : found->second;
        };
        std::string identifier = get("1"), packageVersion = get("3"), format = withoutBlanks(get("10"));
        // A part that is incomplete in the file, or that the device does not report, has no say in
        // the result.
        if (identifier.empty() || packageVersion.empty() || format.empty())
            continue;
        auto device = parts.find(identifier);
        if (device == parts.end())
            continue;
        auto packageValues = applyFormat(format, target ? *target : std::string_view(packageVersion));
        auto deviceValues = applyFormat(format, device->second);
        // A part's format must yield exactly one piece; others are passed over.
        if (packageValues.size() != 1 || deviceValues.size() != 1)
            continue;
        int order = target ? textOrder(deviceValues[0], packageValues[0]) : textOrder(packageValues[0], deviceValues[0]);
        anyNewer = anyNewer || order > 0;
        anyOlder = anyOlder || order < 0;
    }
    // With a target the sign speaks for the device, so the priority turns round: one part below
    // the target gives -1 even when another is above it.
    if (target)
        return anyOlder ? -1 : anyNewer ? 1 : 0;
    return anyNewer ? 1 : anyOlder ? -1 : 0;
}

// Common entry of both compareVersion() forms. An empty version, a failed check and a kind without
// a comparison all give 0.
int QBRCXDataModel::compare(std::string_view version, std::optional<std::string_view> target) const
{
    if (version.empty() || !passesChecks(version))
        return 0;
    switch (m_kind) {
    case 0:
    case 1:
    case 4:
        return comparePrinter(version, target);
    case 2:
    case 3:
        return compareScanner(version, target);
    default:
        return 0;
    }
}

int QBRCXDataModel::compareVersion(std::string_view deviceVersion) const
{
    return compare(deviceVersion, std::nullopt);
}

int QBRCXDataModel::compareVersion(std::string_view deviceVersion, std::string_view targetVersion) const
{
    return compare(deviceVersion, targetVersion);
}

// Lets the version of the other model stand in for the device's, so 1 means that this model is
// newer. It is also 1 when the other model has no version to offer.
int QBRCXDataModel::compareVersionWithRCXDataModel(const QBRCXDataModel& other) const
{
    if (m_kind == 0 || m_kind == 1 || m_kind == 4) {
        auto otherVersion = other.value("D", "3");
        return otherVersion ? compareVersion(*otherVersion) : 1;
    }
    // Fills a text up to the four characters compareScanner() expects in a column: "SC" becomes
    // "SC" and two blanks. A longer text becomes empty; when only one of the two is too long the
    // joined text has four characters and the length test below skips it.
    auto padded = [](std::string text) {
        if (text.size() > 4)
            return std::string();
        text.resize(4, ' ');
        return text;
    };
    int result = 1;
    for (const auto& [name, section] : other.m_information) {
        if (name.rfind("Z_", 0) != 0)
            continue;
        auto identifier = section.find("1");
        auto version = section.find("3");
        if (identifier == section.end() || version == section.end())
            continue;
        std::string joined = padded(identifier->second) + padded(version->second);
        if (joined.size() % 8 == 0)
            result = compareVersion(joined);
    }
    return result;
}
