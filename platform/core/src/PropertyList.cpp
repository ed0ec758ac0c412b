// Property lists through libplist: format detection, checks, and conversion to and from Value.
#include <platform/core/PropertyList.h>

#include "PropertyListChecks.h"
#include "Utf8.h"

#include <platform/core/File.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <plist/plist.h>

namespace platform {

namespace {

// Converts property-list documents to Value trees and back, with libplist doing the parsing and
// serialising. Reading tells binary from XML by the leading bytes, runs the structural checks, and
// then lets libplist build a tree that Reader walks into a Value. Writing has Writer build a
// libplist tree, which is serialised and copied out of libplist's buffer. Both walks recurse under
// the same depth limit and stop at the first problem, returned as an Error. Integers and dates
// that the C calls cannot carry in full take a detour through small XML texts.
constexpr std::string_view binaryMagic = "bplist00";
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
// Shared objects of a binary list expand to copies; a few million nodes is far beyond any real list.
constexpr std::size_t maxExpandedNodes = 8u << 20;

Error error(PropertyList::ErrorCode code, const std::string& message, std::optional<std::uint64_t> offset = {})
{
    return Error(std::string(PropertyList::errorDomain), code, message, offset);
}

// plist_free releases a node with all its children, so a node must give up its own pointer once it
// joins a container.
struct PlistFree {
    void operator()(void* node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// The XML libplist writes for one node (an unattached copy, so its parent is not written).
std::string nodeXml(plist_t node)
{
    PlistPtr copy(plist_copy(node));
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(copy.get(), &xml, &length);
    std::string text = xml ? std::string(xml, length) : std::string();
    if (xml)
        plist_to_xml_free(xml);
    return text;
}

// The text inside the first <tag> of `xml`.
std::string_view elementText(std::string_view xml, std::string_view tag)
{
    // Matches the bare tag without attributes: "<integer>-5</integer>" yields "-5", while a
    // missing or unclosed element yields an empty view. The result points into `xml`, which must
    // outlive it.
    const std::string open = "<" + std::string(tag) + ">";
    const std::size_t begin = xml.find(open);
    if (begin == std::string_view::npos)
        return {};
    const std::size_t start = begin + open.size();
    const std::size_t end = xml.find('<', start);
    return end == std::string_view::npos ? std::string_view() : xml.substr(start, end - start);
}

// A node made by libplist's own XML reader, for the values its creation calls cannot express.
plist_t nodeFromXml(const std::string& element)
{
    // The element is inserted without escaping, so callers pass only text that needs none, such as
    // numbers and dates. The caller owns the node, which is null if libplist refused the text.
    const std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">" + element + "</plist>";
    plist_t node = nullptr;
    plist_from_xml(document.data(), static_cast<uint32_t>(document.size()), &node);
    return node;
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    // Years are counted from March, so that a leap day comes last; January and February belong to
    // the year before.
    year -= month <= 2;
    // Division cuts toward zero, so negative years are shifted first to round down: year -1 gives
    // (-1 - 399) / 400 = -1, not 0.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // Counts the days in the months since March: April is month 1 and gives (153 + 2) / 5 = 31.
    // Adding -3 to an unsigned month wraps around and still comes out right.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days. For 1970-01-01 the year is 1969, the era 4 and the day
    // of the era 135080, so 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// Whole seconds since 2001 of "YYYY-MM-DDTHH:MM:SSZ" (any number of year digits, optional sign).
std::optional<std::int64_t> parseIsoSeconds(std::string_view text)
{
    long long year = 0;
    unsigned month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char zone = 0;
    const std::string copy(text);
    // All seven fields must be read, so a text without the closing zone letter fails. The bound on
    // the year keeps the multiplication into seconds far inside 64 bits.
    if (std::sscanf(copy.c_str(), "%lld-%u-%uT%u:%u:%u%c", &year, &month, &day, &hour, &minute, &second, &zone) != 7
        || zone != 'Z' || month < 1 || month > 12 || day < 1 || day > 31 || std::llabs(year) > 100'000'000)
        return std::nullopt;
    const std::int64_t unix = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return unix - static_cast<std::int64_t>(Date::referenceDateOffset);
}

struct Reader {
    std::size_t maxDepth;

    // The root enters at depth 1 and scalars count as a level too: with a limit of 3, an array
    // inside an array may hold numbers, but not an array with items.
    Expected<Value> convert(plist_t node, std::size_t depth) const
    {
        if (depth > maxDepth)
            return error(PropertyList::TooDeep, "property list nested deeper than " + std::to_string(maxDepth) + " levels");
        switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t value = 0;
            plist_get_bool_val(node, &value);
            return Value(value != 0);
        }
        case PLIST_UINT: {
            uint64_t bits = 0;
            plist_get_uint_val(node, &bits);
            if (bits <= static_cast<uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return Value::integer(static_cast<std::int64_t>(bits));
            // libplist 2.2 keeps negative numbers and those above INT64_MAX in the same 64 bits and tells
            // them apart only when it writes them out.
            const std::string xml = nodeXml(node);
            // For example, -1 arrives as 18446744073709551615. If the XML text reads "-1", the
            // cast restores the sign; otherwise the large number is meant.
            if (elementText(xml, "integer").starts_with("-"))
                return Value::integer(static_cast<std::int64_t>(bits));
            return Value::unsignedInteger(bits);
        }
        case PLIST_REAL: {
            double value = 0;
            plist_get_real_val(node, &value);
            return Value(value);
        }
        case PLIST_STRING: {
            uint64_t length = 0;
            // The length is taken along, so the text does not end at a NUL character inside it.
            const char* text = plist_get_string_ptr(node, &length);
            return checkedString(text ? std::string_view(text, length) : std::string_view());
        }
        case PLIST_DATA: {
            uint64_t length = 0;
            const char* bytes = plist_get_data_ptr(node, &length);
            const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes);
            // A null pointer is treated as empty data, whatever length was reported.
            return Value(Value::Bytes(begin, begin + (bytes ? length : 0)));
        }
        case PLIST_DATE:
            return readDate(node);
        case PLIST_UID: {
            // Keyed archives: written by the platform's XML form as {"CF$UID": n}.
            uint64_t uid = 0;
            plist_get_uid_val(node, &uid);
            return Value::dictionary({ { "CF$UID", Value::unsignedInteger(uid) } });
        }
        case PLIST_ARRAY: {
            Value::Array items;
            const uint32_t count = plist_array_get_size(node);
            items.reserve(count);
            for (uint32_t i = 0; i < count; ++i) {
                // The first item that fails ends the whole conversion; no partial array is
                // returned.
                auto item = convert(plist_array_get_item(node, i), depth + 1);
                if (!item)
                    return item;
                items.push_back(std::move(item.value()));
            }
            return Value::array(std::move(items));
        }
        case PLIST_DICT: {
            Value::Dictionary entries;
            plist_dict_iter iterator = nullptr;
            plist_dict_new_iter(node, &iterator);
            // libplist allocates the iterator with malloc and leaves it to the caller. The owner
            // frees it on the early returns inside the loop as well.
            std::unique_ptr<void, void (*)(void*)> iteratorOwner(iterator, std::free);
            for (;;) {
                char* rawKey = nullptr;
                plist_t item = nullptr;
                plist_dict_next_item(node, iterator, &rawKey, &item);
                // A null item marks the end of the dictionary.
                if (!item) {
                    std::free(rawKey);
                    break;
                }
                // The key is copied so that libplist's buffer can be freed before any of the
                // returns below.
                std::string key = rawKey ? rawKey : "";
                std::free(rawKey);
                if (!detail::isValidUtf8(key))
                    return error(PropertyList::InvalidUtf8, "dictionary key is not UTF-8");
                auto value = convert(item, depth + 1);
                if (!value)
                    return value;
                // Should a key come twice, the later value replaces the earlier one.
                entries.insert_or_assign(std::move(key), std::move(value.value()));
            }
            return Value::dictionary(std::move(entries));
        }
        default:
            return error(PropertyList::Malformed, "property list holds an object of unknown type");
        }
    }

    static Expected<Value> checkedString(std::string_view text)
    {
        // The byte position counts within this string, not within the document, so it goes into
        // the message and not into the error's offset.
        if (const auto bad = detail::firstInvalidUtf8(text))
            return error(PropertyList::InvalidUtf8, "string is not UTF-8 (byte " + std::to_string(*bad) + " of the string)");
        return Value(text);
    }

    static Value readDate(plist_t node)
    {
        int32_t seconds = 0, micros = 0;
        plist_get_date_val(node, &seconds, &micros);
        // The getter cuts the seconds to 32 bits (1933 to 2069); the XML text carries all of them.
        const std::optional<std::int64_t> wide = parseIsoSeconds(elementText(nodeXml(node), "date"));
        // The 32-bit seconds serve when the XML text cannot be parsed. With 250000 microseconds, a
        // whole part of 10 becomes 10.25 and one of -10 becomes -10.25.
        const double whole = wide ? static_cast<double>(*wide) : static_cast<double>(seconds);
        // libplist 2.2 reads binary dates as seconds cut toward zero and the fraction's magnitude, so
        // before 2001 the fraction counts backwards. Within the second before 2001 the sign is lost.
        return Value(Date(whole < 0 ? whole - micros / 1e6 : whole + micros / 1e6));
    }
};

struct Writer {
    std::size_t maxDepth;

    // Returns a node the caller owns. On an error halfway through a container, the part already
    // built is freed with its owner. Depth counts as in Reader, from 1 at the root.
    Expected<PlistPtr> convert(const Value& value, std::size_t depth) const
    {
        if (depth > maxDepth)
            return error(PropertyList::TooDeep, "value nested deeper than " + std::to_string(maxDepth) + " levels");
        switch (value.type()) {
        // One null anywhere in the tree makes the whole write fail; it is not skipped, as that
        // would shift array items or lose keys.
        case ValueType::Null:
            return error(PropertyList::Unrepresentable, "a property list cannot hold null");
        case ValueType::Opaque:
            return error(PropertyList::Unrepresentable, "a property list cannot hold " + value.describe());
        case ValueType::Boolean:
            return PlistPtr(plist_new_bool(value.asBoolean() ? 1 : 0));
        case ValueType::Integer:
            // plist_new_uint below takes the bare 64 bits, in which 18446744073709551615 and -1
            // look the same. Going through XML text keeps the unsigned meaning.
            if (value.isUnsigned())
                return made(nodeFromXml("<integer>" + value.toString() + "</integer>"));
            return PlistPtr(plist_new_uint(static_cast<uint64_t>(value.asInteger())));
        case ValueType::Real:
            return PlistPtr(plist_new_real(value.asReal()));
        case ValueType::String: {
            // Must come before the node is made, as c_str() hands over the text without its
            // length.
            auto text = checkedText(value.asString(), "string");
            if (!text)
                return text.error();
            return PlistPtr(plist_new_string(value.asString().c_str()));
        }
        case ValueType::Data: {
            const auto& bytes = value.asData();
            return PlistPtr(plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        }
        case ValueType::Date:
            return writeDate(value.asDate());
        case ValueType::Array: {
            PlistPtr array(plist_new_array());
            for (const Value& item : value.asArray()) {
                auto node = convert(item, depth + 1);
                if (!node)
                    return node;
                // The array takes ownership of the node, so the pointer is released; keeping it
                // would free the node twice.
                plist_array_append_item(array.get(), node.value().release());
            }
            return array;
        }
        case ValueType::Dictionary: {
            PlistPtr dictionary(plist_new_dict());
            for (const auto& [key, item] : value.asDictionary()) {
                // Keys follow the same rule as strings. Cut at a NUL, two different keys could
                // become one and overwrite each other.
                if (auto text = checkedText(key, "key"); !text)
                    return text.error();
                auto node = convert(item, depth + 1);
                if (!node)
                    return node;
                plist_dict_set_item(dictionary.get(), key.c_str(), node.value().release());
            }
            return dictionary;
        }
        }
        // Reached only when type() gives a value that none of the cases names.
        return error(PropertyList::Unrepresentable, "value of unknown type");
    }

    static Expected<PlistPtr> made(plist_t node)
    {
        if (!node)
            return error(PropertyList::Unrepresentable, "libplist could not make a node");
        return PlistPtr(node);
    }

    // The C interface ends strings at the first NUL; cutting them short would change the data.
    static Expected<void> checkedText(const std::string& text, std::string_view what)
    {
        // The description is cut to 80 bytes so that a long string does not swell the message.
        if (!detail::isValidUtf8(text))
            return error(PropertyList::InvalidUtf8, std::string(what) + " is not UTF-8: " + Value(text).describe().substr(0, 80));
        if (text.find('\0') != std::string::npos)
            return error(PropertyList::Unrepresentable, std::string(what) + " holds a NUL character");
        return {};
    }

    static Expected<PlistPtr> writeDate(Date date)
    {
        const double seconds = date.secondsSinceReferenceDate();
        // Infinity and NaN must be refused before the rounding and the integer casts below, which
        // have no valid result for them.
        if (!std::isfinite(seconds))
            return error(PropertyList::Unrepresentable, "date is not finite");
        // Rounding down keeps the fraction from being negative: -0.25 becomes -1 whole second and
        // 750000 microseconds.
        double whole = std::floor(seconds);
        auto micros = static_cast<int32_t>(std::lround((seconds - whole) * 1e6));
        // Rounding can fill up the second: 5.9999999 gives 5 and 1000000 microseconds, which is
        // carried over to 6 and 0.
        if (micros >= 1'000'000) {
            whole += 1;
            micros -= 1'000'000;
        }
        // libplist writes the year without padding, so only four-digit years read back.
        const auto reference = static_cast<std::int64_t>(Date::referenceDateOffset);
        // The range takes in the first second of year 1000 and leaves out the first of year 10000.
        // It is tested after the carry, since rounding up may push a date just below the end over
        // it.
        const double first = static_cast<double>(daysFromCivil(1000, 1, 1) * 86400 - reference);
        const double end = static_cast<double>(daysFromCivil(10000, 1, 1) * 86400 - reference);
        if (whole < first || whole >= end)
            return error(PropertyList::Unrepresentable, "date outside the years 1000 to 9999: " + date.iso8601());
        if (whole >= std::numeric_limits<int32_t>::min() && whole <= std::numeric_limits<int32_t>::max())
            return PlistPtr(plist_new_date(static_cast<int32_t>(whole), micros));
        // Beyond 1933 to 2069 the creation call cannot reach; libplist's XML reader can, in whole seconds.
        return made(nodeFromXml("<date>" + Date(whole).iso8601() + "</date>"));
    }
};

} // namespace

Expected<Value> PropertyList::read(std::string_view document, PropertyListFormat* format)
{
    // Comes first, before any scan of the document and before its size is cast to the 32 bits that
    // libplist's calls take.
    if (document.size() > maxDocumentSize)
        return error(TooLarge, "property list larger than " + std::to_string(maxDocumentSize) + " bytes");
    const detail::PropertyListLimits limits { maxDepth, maxExpandedNodes };
    PlistPtr root;
    PropertyListFormat found = PropertyListFormat::Xml;
    // The full magic is tested before the shorter "bplist", so that "bplist01" is reported as an
    // unknown version instead of being tried as XML.
    if (document.starts_with(binaryMagic)) {
        found = PropertyListFormat::Binary;
        if (auto checked = detail::checkBinaryPropertyList(document, limits); !checked)
            return checked.error();
        plist_t node = nullptr;
        plist_from_bin(document.data(), static_cast<uint32_t>(document.size()), &node);
        root.reset(node);
    } else if (document.starts_with("bplist")) {
        return error(Malformed, "binary property list of an unknown version", 0);
    } else {
        // The XML check expects the text without the mark, so it is dropped here for both the
        // check and libplist.
        if (document.starts_with(byteOrderMark))
            document.remove_prefix(byteOrderMark.size());
        if (auto checked = detail::checkXmlPropertyList(document, limits); !checked)
            return checked.error();
        plist_t node = nullptr;
        plist_from_xml(document.data(), static_cast<uint32_t>(document.size()), &node);
        root.reset(node);
    }
    // A document may pass the checks and still be refused by libplist, which then leaves the node
    // null.
    if (!root)
        return error(Malformed, found == PropertyListFormat::Binary ? "libplist refused the binary property list"
                                                                     : "libplist refused the XML property list");
    auto value = Reader { maxDepth }.convert(root.get(), 1);
    // The caller's format is set only on success and keeps its old value after an error.
    if (value && format)
        *format = found;
    return value;
}

Expected<Value> PropertyList::readFile(const std::filesystem::path& path, PropertyListFormat* format)
{
    auto contents = File::read(path, maxDocumentSize);
    if (!contents)
        return contents.error();
    auto value = read(*contents, format);
    // Puts the path in front of the message and keeps the domain, code and offset, so callers can
    // test the error just as they would one from read().
    if (!value)
        return Error(value.error().domain(), value.error().code(), path.string() + ": " + value.error().message(),
            value.error().offset());
    return value;
}

Expected<std::string> PropertyList::write(const Value& value, PropertyListFormat format)
{
    auto root = Writer { maxDepth }.convert(value, 1);
    if (!root)
        return root.error();
    char* bytes = nullptr;
    uint32_t length = 0;
    if (format == PropertyListFormat::Binary)
        plist_to_bin(root.value().get(), &bytes, &length);
    else
        plist_to_xml(root.value().get(), &bytes, &length);
    // Without a buffer there is nothing to copy or free, so this must come before both.
    if (!bytes)
        return error(Unrepresentable, "libplist could not write the property list");
    // The text is copied with its length, as binary output may contain zero bytes. libplist's
    // buffer then goes back through the free call that belongs to its format.
    std::string document(bytes, length);
    if (format == PropertyListFormat::Binary)
        plist_to_bin_free(bytes);
    else
        plist_to_xml_free(bytes);
    return document;
}

Expected<void> PropertyList::writeFile(const Value& value, const std::filesystem::path& path, PropertyListFormat format)
{
    // The document is complete in memory before the file is touched, so a value that cannot be
    // represented leaves an existing file as it was.
    auto document = write(value, format);
    if (!document)
        return document.error();
    return File::writeAtomically(path, *document);
}

} // namespace platform
