/*
 * Turns a JSON fixture into the PrinterFixture that the simulated printer answers from. readFile
 * parses the file and fromValue checks and copies its entries one by one, with small helpers that
 * turn hex, text and number lists into bytes. The first entry that fails a check ends the reading
 * with an error naming it, so a caller gets a whole fixture or none. The paper fields are encoded
 * here already, in the order the printers send them.
 */
#include "PrinterFixture.h"

#include <calderin/CDRXV2StatusReplyFields.h>

#include <platform/core/Json.h>

#include <algorithm>
#include <charconv>

namespace printersim {

using platform::Error;
using platform::Value;

namespace {

constexpr std::string_view errorDomain = "printersim.fixture";

Error fixtureError(const std::string& what)
{
    return Error(std::string(errorDomain), 1, what);
}

// Spaces may stand anywhere: "1B 40" and "1B40" both give two bytes. An odd number of digits is
// refused, and empty text gives empty bytes, not a failure.
std::optional<Bytes> fromHex(std::string_view text)
{
    Bytes bytes;
    std::string digits;
    for (char c : text)
        if (c != ' ')
            digits.push_back(c);
    if (digits.size() % 2)
        return std::nullopt;
    for (std::size_t index = 0; index < digits.size(); index += 2) {
        unsigned value = 0;
        auto [end, error] = std::from_chars(digits.data() + index, digits.data() + index + 2, value, 16);
        // The end is checked as well because from_chars stops at the first character that is no
        // digit: "4G" would otherwise pass as 4.
        if (error != std::errc() || end != digits.data() + index + 2)
            return std::nullopt;
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

// Plain text stands for its own bytes; an object with a "hex" text is for bytes that JSON text
// cannot carry well. Anything else is nullopt, which the caller reports.
std::optional<Bytes> bytesOf(const Value& value)
{
    if (value.isString())
        return value.asString();
    if (value.isDictionary() && value.get("hex").isString())
        return fromHex(value.get("hex").asString());
    return std::nullopt;
}

// Entries that are not text are passed over without an error.
std::set<std::string> textSet(const Value& list)
{
    std::set<std::string> set;
    for (std::size_t index = 0; index < list.size(); ++index)
        if (list.at(index).isString())
            set.insert(list.at(index).asString());
    return set;
}

// One byte of identifier, one of length, then the data, so 3 data bytes take 5. The length byte
// holds no more than 255, which paperFieldsOf checks for hex fields before it calls this.
void appendField(Bytes& body, std::uint8_t identifier, const Bytes& data)
{
    body.push_back(static_cast<char>(identifier));
    body.push_back(static_cast<char>(data.size()));
    body.append(data);
}

// Numbers as bytes: those of the field's wide positions as two bytes, low byte first, the others as one.
std::optional<Bytes> numberBytes(const Value& list, const calderin::status::Field& field)
{
    if (!list.isArray() || list.size() < field.shortestCount || list.size() > field.longestCount)
        return std::nullopt;
    Bytes bytes;
    for (std::size_t index = 0; index < list.size(); ++index) {
        // An entry that is no number reads as -1 and is refused like a negative one. The limit
        // depends on the position, as wide positions hold larger numbers.
        const auto number = list.at(index).toInteger(-1);
        if (number < 0 || number > field.largestAt(index))
            return std::nullopt;
        field.appendNumber(bytes, index, static_cast<unsigned>(number));
    }
    return bytes;
}

// The table's fields as the printers send them: the numbers fields first, each kind by id.
std::vector<calderin::status::Field> fieldsInSendingOrder()
{
    // Sorts a copy and leaves the shared table as it is. Numbers fields 9 and 2 with a hex field 5
    // come out as 2, 9, 5.
    std::vector<calderin::status::Field> fields(calderin::status::kFields.begin(), calderin::status::kFields.end());
    std::stable_sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) {
        return a.isNumbers() != b.isNumbers() ? a.isNumbers() : a.id < b.id;
    });
    return fields;
}

// Walks the table rather than the fixture's keys, so the order in the JSON does not matter, and a
// key the table does not know is ignored. A field that is missing from the fixture is left out of
// the reply, while one given as empty hex is sent with length 0.
platform::Expected<Bytes> paperFieldsOf(const Value& paper)
{
    Bytes body;
    for (const auto& field : fieldsInSendingOrder()) {
        const std::string key(field.fixtureKey);
        if (!paper.contains(key))
            continue;
        std::optional<Bytes> bytes;
        if (field.isNumbers()) {
            bytes = numberBytes(paper.get(key), field);
            if (!bytes)
                return fixtureError("status.paper." + key + " is no list of byte-sized numbers");
        } else {
            bytes = fromHex(paper.get(key).toString());
            if (!bytes || bytes->size() > 255)
                return fixtureError("status.paper." + key + " is no hex of at most 255 bytes");
        }
        appendField(body, field.id, *bytes);
    }
    return body;
}

} // namespace

platform::Expected<PrinterFixture> PrinterFixture::readFile(const std::filesystem::path& path)
{
    auto value = platform::Json::readFile(path);
    if (!value)
        return value.error();
    return fromValue(value.value());
}

platform::Expected<PrinterFixture> PrinterFixture::fromValue(const Value& value)
{
    if (!value.isDictionary())
        return fixtureError("the fixture is not a JSON object");
    PrinterFixture fixture;
    auto description = Value::dictionary();
    for (const char* key : { "name", "kind", "mac", "uuid", "deviceID", "productID" })
        description.set(key, value.get(key).toString());
    description.set("scanner", value.get("scanner").toBoolean());
    // A printer that answers while it prints: the plug-in's queue support offers it as a two-way connection.
    description.set("twoWay", value.get("twoWay").toBoolean());
    description.set("locationID", value.get("locationID").toInteger());
    fixture.description = description;
    fixture.deviceID = value.get("deviceID").toString();
    // Any kind other than "network", a missing one included, gets 1.
    fixture.connectionKind = value.get("kind").toString() == "network" ? 4 : 1;
    fixture.transport = static_cast<std::uint16_t>(value.get("transport").toInteger(1));

    auto status = value.get("status");
    if (status.contains("raw")) {
        auto raw = fromHex(status.get("raw").toString());
        if (!raw)
            return fixtureError("status.raw is not hex");
        fixture.hasRawStatus = true;
        fixture.rawStatus = *raw;
    }
    // A missing or empty list keeps the codes the fixture starts with; they are cleared only when
    // there is at least one to replace them.
    if (auto codes = status.get("codes"); codes.isArray() && !codes.empty()) {
        fixture.statusCodes.clear();
        for (std::size_t index = 0; index < codes.size(); ++index)
            fixture.statusCodes.push_back(static_cast<std::uint8_t>(codes.at(index).toInteger()));
    }
    fixture.errorCode = static_cast<std::uint8_t>(status.get("error").toInteger());
    // The serial and the tank replace their defaults only when they have the right type; otherwise
    // the entry is ignored, unlike bad hex, which is an error.
    if (status.get("serial").isString())
        fixture.serial = status.get("serial").asString();
    if (status.get("tank").isNumber())
        fixture.tank = static_cast<std::int8_t>(status.get("tank").toInteger());
    // Both entries follow the same rule, so each key is paired with the member it fills. A missing
    // key leaves that member's default, while one that is present must be hex.
    for (auto [key, slot] : { std::pair { "flags", &fixture.flags }, std::pair { "ink", &fixture.ink } }) {
        if (!status.contains(key))
            continue;
        auto bytes = fromHex(status.get(key).toString());
        if (!bytes)
            return fixtureError(std::string("status.") + key + " is not hex");
        *slot = *bytes;
    }
    if (status.contains("fields")) {
        auto bytes = fromHex(status.get("fields").toString());
        if (!bytes)
            return fixtureError("status.fields is not hex");
        fixture.extraFields = *bytes;
    }

    if (status.contains("paper")) {
        auto fields = paperFieldsOf(status.get("paper"));
        if (!fields)
            return fields.error();
        fixture.paperFields = fields.value();
    }

    fixture.klpc = value.get("klpc");
    auto replies = value.get("replies");
    // Keys are kept as written and not checked, so they must have the form
    // PacketResponder::commandKey makes, such as "cd:00".
    for (const auto& key : replies.keys()) {
        auto bytes = bytesOf(replies.get(key));
        if (!bytes)
            return fixtureError("reply " + key + " is neither text nor {\"hex\": ...}");
        fixture.replies[key] = *bytes;
    }
    fixture.unsupported = textSet(value.get("unsupported"));
    fixture.stalled = textSet(value.get("stall"));
    fixture.overlong = textSet(value.get("overlong"));

    auto extension = value.get("extension");
    // The text "none" takes the extension area away and an object describes it; anything else
    // leaves the defaults.
    if (extension.isString() && extension.asString() == "none") {
        fixture.hasExtensionArea = false;
    } else if (extension.isDictionary()) {
        fixture.extensionBlocks = static_cast<std::uint16_t>(extension.get("blocks").toInteger());
        auto counters = extension.get("counters");
        for (const auto& key : counters.keys()) {
            std::size_t offset = 0;
            // JSON keys are text, so the offset is parsed here, in decimal and to the key's last
            // character: "12" is offset 12, while "0x0C" is refused because parsing stops at the
            // x.
            auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), offset);
            if (error != std::errc() || end != key.data() + key.size())
                return fixtureError("extension counter offset " + key + " is not a number");
            fixture.extensionCounters[offset] = static_cast<std::uint32_t>(counters.get(key).toInteger());
        }
    }
    return fixture;
}

} // namespace printersim
