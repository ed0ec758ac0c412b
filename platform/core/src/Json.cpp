// JSON through nlohmann-json: a SAX reader that builds Values directly, and a writer.
#include <platform/core/Json.h>

#include "Utf8.h"

#include <platform/core/File.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace platform {

namespace {

// Turns JSON text into Values and Values back into text, leaving the syntax to nlohmann-json. In
// reading, sax_parse() calls Builder for each token, and Builder attaches values to the innermost
// open container until result() hands out the root or the first fault. In writing, toJson() copies
// a Value recursively into a library object, refusing what JSON cannot hold, and dump() prints it.
// Both directions limit nesting through Json::maxDepth, and the file functions add only file
// access and error context.
Error error(Json::ErrorCode code, const std::string& message, std::optional<std::uint64_t> offset = {})
{
    return Error(std::string(Json::errorDomain), code, message, offset);
}

// Builds the document while nlohmann-json reads it; stops at the first fault or at maxDepth.
class Builder final : public nlohmann::json_sax<nlohmann::json> {
public:
    // Every callback returns whether parsing should go on; false makes the library stop.
    bool null() override { return add(Value()); }
    bool boolean(bool value) override { return add(Value(value)); }
    bool number_integer(number_integer_t value) override { return add(Value::integer(value)); }
    // The library reports non-negative integers here and negative ones through number_integer(),
    // so values above the signed 64-bit maximum keep their full range.
    bool number_unsigned(number_unsigned_t value) override { return add(Value::unsignedInteger(value)); }
    bool number_float(number_float_t value, const string_t&) override { return add(Value(value)); }
    bool string(string_t& value) override { return add(Value(std::move(value))); }
    bool binary(binary_t&) override { return fail(error(Json::Malformed, "binary values are not JSON")); }
    bool start_object(std::size_t) override { return open(Value::dictionary()); }
    bool start_array(std::size_t) override { return open(Value::array()); }
    bool key(string_t& value) override
    {
        // The key waits here for its value. In {"a":{"b":1}}, open() uses "a" to attach the inner
        // object before "b" replaces it.
        m_key = std::move(value);
        return true;
    }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& fault) override
    {
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        std::string message = fault.what();
        if (const auto end = message.find("] "); end != std::string::npos)
            message.erase(0, end + 2);
        // nlohmann-json counts the byte it stopped on; offsets here start at 0.
        return fail(error(Json::Malformed, message, position > 0 ? position - 1 : 0));
    }

    Expected<Value> result() &&
    {
        // A fault takes precedence over the root, which may be half built. The root is moved out,
        // so the builder is spent after this call.
        if (m_error)
            return *m_error;
        return std::move(m_root);
    }

private:
    bool add(Value value)
    {
        // With no container open, the value is the whole document.
        if (m_open.empty()) {
            m_root = std::move(value);
            return true;
        }
        Value& container = m_open.back();
        return container.isArray() ? container.append(std::move(value)) : container.set(m_key, std::move(value));
    }

    bool open(Value container)
    {
        // Checked before the container is attached, so the stack never holds more than maxDepth
        // open containers.
        if (m_open.size() >= Json::maxDepth)
            return fail(error(Json::TooDeep, "JSON nested deeper than " + std::to_string(Json::maxDepth) + " levels"));
        if (!add(container))
            return false;
        // The container is attached to its parent while still empty and then filled through
        // m_open. This relies on both Values referring to the same contents.
        m_open.push_back(std::move(container));
        return true;
    }

    bool close()
    {
        // The parent received the container when it was opened, so nothing is left to attach.
        m_open.pop_back();
        return true;
    }

    bool fail(Error fault)
    {
        // Only the first fault is kept. The false result lets a callback return fail() directly
        // and stop the parser.
        if (!m_error)
            m_error = std::move(fault);
        return false;
    }

    Value m_root;
    std::vector<Value> m_open;
    std::string m_key;
    std::optional<Error> m_error;
};

Expected<nlohmann::json> toJson(const Value& value, std::size_t depth)
{
    // Testing on entry also bounds the recursion, so a deeply nested value ends in an error rather
    // than exhausting the stack.
    if (depth > Json::maxDepth)
        return error(Json::TooDeep, "value nested deeper than " + std::to_string(Json::maxDepth) + " levels");
    // By default dump() throws on text that is not valid UTF-8; checking strings and keys
    // beforehand turns that into an Error. The quoted text is cut to 80 bytes to keep the message
    // short.
    const auto checkedText = [](const std::string& text) -> Expected<void> {
        if (!detail::isValidUtf8(text))
            return error(Json::Unrepresentable, "string is not UTF-8: " + Value(text).describe().substr(0, 80));
        return {};
    };
    switch (value.type()) {
    case ValueType::Null:
        return nlohmann::json(nullptr);
    case ValueType::Boolean:
        return nlohmann::json(value.asBoolean());
    case ValueType::Integer:
        // Unsigned integers take their own path, so one above the signed maximum does not turn
        // negative.
        if (value.isUnsigned())
            return nlohmann::json(value.asUnsigned());
        return nlohmann::json(value.asInteger());
    case ValueType::Real:
        // The library would write NaN and infinities as null, silently losing the value.
        if (!std::isfinite(value.asReal()))
            return error(Json::Unrepresentable, "JSON cannot hold the real " + value.describe());
        return nlohmann::json(value.asReal());
    case ValueType::String:
        if (auto checked = checkedText(value.asString()); !checked)
            return checked.error();
        return nlohmann::json(value.asString());
    case ValueType::Array: {
        nlohmann::json array = nlohmann::json::array();
        for (const Value& item : value.asArray()) {
            auto converted = toJson(item, depth + 1);
            if (!converted)
                return converted;
            array.push_back(std::move(converted.value()));
        }
        return array;
    }
    case ValueType::Dictionary: {
        nlohmann::json object = nlohmann::json::object();
        for (const auto& [key, item] : value.asDictionary()) {
            if (auto checked = checkedText(key); !checked)
                return checked.error();
            auto converted = toJson(item, depth + 1);
            if (!converted)
                return converted;
            // nlohmann::json keeps object members sorted by key, so the written order does not
            // depend on how the dictionary is ordered.
            object[key] = std::move(converted.value());
        }
        return object;
    }
    case ValueType::Data:
    case ValueType::Date:
    case ValueType::Opaque:
        return error(Json::Unrepresentable, "JSON cannot hold " + std::string(valueTypeName(value.type())) + " "
                + value.describe().substr(0, 80));
    }
    // Reached only if type() matches none of the cases, since each of them returns.
    return error(Json::Unrepresentable, "value of unknown type");
}

} // namespace

Expected<Value> Json::parse(std::string_view text)
{
    Builder builder;
    // The returned flag is not needed: a failed parse has left its fault in the builder, where
    // result() finds it.
    nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    return std::move(builder).result();
}

Expected<Value> Json::readFile(const std::filesystem::path& path)
{
    // The size limit applies to files only; parse() accepts text of any length.
    auto contents = File::read(path, maxDocumentSize);
    if (!contents)
        return contents.error();
    auto value = parse(*contents);
    // The error is rebuilt to put the path in front of the message, while domain, code and offset
    // stay as parse() set them.
    if (!value)
        return Error(value.error().domain(), value.error().code(), path.string() + ": " + value.error().message(),
            value.error().offset());
    return value;
}

Expected<std::string> Json::write(const Value& value, int indent)
{
    auto json = toJson(value, 1);
    if (!json)
        return json.error();
    // A negative indent gives compact text on one line; zero or more puts members on separate
    // lines.
    return json->dump(indent);
}

Expected<void> Json::writeFile(const Value& value, const std::filesystem::path& path, int indent)
{
    auto text = write(value, indent);
    if (!text)
        return text.error();
    // The text is complete before the file is touched, so a value that cannot be written leaves
    // the existing file as it was.
    return File::writeAtomically(path, *text + "\n");
}

} // namespace platform
