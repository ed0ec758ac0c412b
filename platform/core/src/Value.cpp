// The value type: construction, accessors, changes, freezing, copying, equality and printing.
#include <platform/core/Value.h>

#include "Text.h"
#include "ValueObjects.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>

namespace platform {

using namespace detail;

namespace {

// Implements a handle that pairs a type tag with a reference to a shared object. The casts to
// concrete objects rest on that tag alone, so a type check has to come first. Strict accessors
// throw on a mismatch, while the converting ones return a fallback. Mutators refuse frozen
// containers and any insertion that would make a container hold itself, which the recursive walks
// for freezing, copying, comparing and printing count on to end. Freezing works in place, so other
// handles to the same object see it too.
template <class O>
const O& objectAs(const Value& value)
{
    return *static_cast<const O*>(value.object());
}

// A const Value still yields a mutable object, since constness covers the handle and not what it
// points to. The cast checks neither type nor frozen state, so the mutators test both before they
// call it.
template <class O>
O& mutableObjectAs(const Value& value)
{
    return *static_cast<O*>(value.object());
}

// The description is cut to 200 bytes so that a large container does not swamp the exception text.
[[noreturn]] void wrongType(const Value& value, std::string_view wanted)
{
    throw std::logic_error("Value is " + std::string(valueTypeName(value.type())) + ", not " + std::string(wanted) + ": "
        + value.describe().substr(0, 200));
}

// Kinds without changeable contents fall to the default and count as frozen. That is why
// isMutable() is false for null, numbers and strings, and why freeze() returns early on them.
bool isFrozenContainer(const Value& value)
{
    switch (value.type()) {
    case ValueType::Data:
        return objectAs<DataObject>(value).isFrozen();
    case ValueType::Array:
        return objectAs<ArrayObject>(value).isFrozen();
    case ValueType::Dictionary:
        return objectAs<DictionaryObject>(value).isFrozen();
    default:
        return true;
    }
}

// Whether `target` is `from` or lies inside it. Frozen containers hold only frozen ones, and a mutable
// target can therefore not be inside them.
bool reaches(const Value& from, const Object* target)
{
    // The comparison is by object identity, not equality: an array may hold a separate array with
    // equal contents, but not itself.
    if (from.object() == target)
        return true;
    // Leaves stop here too, as they count as frozen. Putting a large frozen tree into a container
    // therefore costs no walk through it.
    if (isFrozenContainer(from))
        return false;
    if (from.isArray()) {
        for (const Value& item : objectAs<ArrayObject>(from).contents())
            if (reaches(item, target))
                return true;
    } else if (from.isDictionary()) {
        for (const auto& entry : objectAs<DictionaryObject>(from).contents())
            if (reaches(entry.second, target))
                return true;
    }
    return false;
}

std::string realText(double value)
{
    // NaN and the infinities are spelled by hand, which gives a single text for NaN whatever its
    // sign.
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char buffer[64];
    // Without a precision, to_chars gives the shortest digits that read back as the same double
    // and ignores the locale, so 0.1 gives "0.1" and 3.0 gives "3". The buffer is far longer than
    // such a text can get.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Parses the whole of `text` (after trimming, with an optional '+') as a number of type T.
template <class T>
std::optional<T> parseNumber(std::string_view text)
{
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    T value {};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end pointer has to be
    // compared: "12abc" stops after 12 and is refused. A number out of range for T sets ec, and
    // "-1" does not match an unsigned T.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // The four-iterator form of std::equal returns false for unequal lengths instead of running
    // past b. The casts are needed because tolower is undefined for negative char values other
    // than EOF.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

void appendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void describeInto(std::string& out, const Value& value)
{
    switch (value.type()) {
    case ValueType::Null:
        out += "null";
        return;
    case ValueType::Boolean:
        out += value.asBoolean() ? "true" : "false";
        return;
    case ValueType::Integer:
        out += value.toString();
        return;
    case ValueType::Real: {
        std::string text = realText(value.asReal());
        // A whole real comes out as bare digits, so ".0" is added to tell it from an integer: 3.0
        // prints as "3.0". A decimal point, an exponent, "nan" and "inf" each contain one of the
        // searched characters and stay as they are.
        if (text.find_first_of(".eni") == std::string::npos)
            text += ".0";
        out += text;
        return;
    }
    case ValueType::String:
        appendQuoted(out, value.asString());
        return;
    case ValueType::Data: {
        const auto& bytes = value.asData();
        out += "<data " + std::to_string(bytes.size()) + ":";
        if (!bytes.empty())
            out += ' ';
        static constexpr char digits[] = "0123456789abcdef";
        // At most 64 bytes are printed, and "..." marks a cut; the size in front is the full one.
        // The bytes 0x01 0xff give <data 2: 01ff>.
        const std::size_t shown = std::min<std::size_t>(bytes.size(), 64);
        for (std::size_t i = 0; i < shown; ++i) {
            out += digits[bytes[i] >> 4];
            out += digits[bytes[i] & 0xf];
        }
        if (shown < bytes.size())
            out += "...";
        out += '>';
        return;
    }
    case ValueType::Date:
        out += "<date " + value.asDate().iso8601() + ">";
        return;
    case ValueType::Array: {
        out += '[';
        bool first = true;
        for (const Value& item : value.asArray()) {
            if (!first)
                out += ", ";
            first = false;
            describeInto(out, item);
        }
        out += ']';
        return;
    }
    case ValueType::Dictionary: {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : value.asDictionary()) {
            if (!first)
                out += ", ";
            first = false;
            appendQuoted(out, key);
            out += ": ";
            describeInto(out, item);
        }
        out += '}';
        return;
    }
    case ValueType::Opaque:
        out += "<opaque: " + value.object()->description() + ">";
        return;
    }
}

} // namespace

std::string_view valueTypeName(ValueType type)
{
    switch (type) {
    case ValueType::Null:
        return "null";
    case ValueType::Boolean:
        return "boolean";
    case ValueType::Integer:
        return "integer";
    case ValueType::Real:
        return "real";
    case ValueType::String:
        return "string";
    case ValueType::Data:
        return "data";
    case ValueType::Date:
        return "date";
    case ValueType::Array:
        return "array";
    case ValueType::Dictionary:
        return "dictionary";
    case ValueType::Opaque:
        return "opaque";
    }
    return "unknown";
}

namespace {

// True and false are one shared object each, as every reader of the system's values expects. They live
// for the whole process (never freed), so no value released during exit can outlive them.
const Ref<Object>& sharedBoolean(bool value)
{
    // A function-local static is built once even if threads race for the first boolean.
    static const Ref<Object>* const shared[2] = {
        new Ref<Object>(makeRef<BooleanObject>(false)), new Ref<Object>(makeRef<BooleanObject>(true))};
    return *shared[value ? 1 : 0];
}

} // namespace

Value::Value(bool value) : Value(sharedBoolean(value), ValueType::Boolean) { }
Value::Value(double value) : Value(makeRef<RealObject>(value), ValueType::Real) { }
// A null pointer becomes an empty string, not a null value. This overload also catches string
// literals, which would otherwise prefer the conversion to bool over the one to std::string_view.
Value::Value(const char* value) : Value(makeRef<StringObject>(value ? std::string(value) : std::string()), ValueType::String) { }
Value::Value(std::string_view value) : Value(makeRef<StringObject>(std::string(value)), ValueType::String) { }
Value::Value(const std::string& value) : Value(makeRef<StringObject>(value), ValueType::String) { }
Value::Value(std::string&& value) : Value(makeRef<StringObject>(std::move(value)), ValueType::String) { }
Value::Value(Date value) : Value(makeRef<DateObject>(value), ValueType::Date) { }
Value::Value(Bytes value) : Value(makeRef<DataObject>(std::move(value)), ValueType::Data) { }

Value Value::boolean(bool value)
{
    return Value(value);
}

Value Value::integer(std::int64_t value)
{
    // The bits are stored unsigned and the flag says how to read them: -1 is kept as 2^64 - 1 with
    // the flag false.
    return Value(makeRef<IntegerObject>(static_cast<std::uint64_t>(value), false), ValueType::Integer);
}

Value Value::unsignedInteger(std::uint64_t value)
{
    // The flag is set only above 2^63 - 1, so a number that fits both ranges has a single form,
    // and 5 made here equals 5 made by integer().
    const bool above = value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return Value(makeRef<IntegerObject>(value, above), ValueType::Integer);
}

Value Value::real(double value)
{
    return Value(value);
}

Value Value::string(std::string value)
{
    return Value(std::move(value));
}

Value Value::date(Date value)
{
    return Value(value);
}

Value Value::data(Bytes bytes)
{
    return Value(std::move(bytes));
}

Value Value::data(std::span<const std::uint8_t> bytes)
{
    return Value(Bytes(bytes.begin(), bytes.end()));
}

Value Value::array()
{
    return array(Array());
}

Value Value::array(std::initializer_list<Value> items)
{
    return array(Array(items));
}

Value Value::array(Array items)
{
    return Value(makeRef<ArrayObject>(std::move(items)), ValueType::Array);
}

Value Value::dictionary()
{
    return dictionary(Dictionary());
}

Value Value::dictionary(std::initializer_list<std::pair<const std::string, Value>> entries)
{
    return dictionary(Dictionary(entries));
}

Value Value::dictionary(Dictionary entries)
{
    return Value(makeRef<DictionaryObject>(std::move(entries)), ValueType::Dictionary);
}

Value Value::opaque(Ref<Object> object)
{
    // The type is taken before the move, because function arguments are evaluated in no fixed
    // order and the reference might already be empty. It comes from the object itself, so a value
    // object passed in keeps its own kind instead of becoming Opaque.
    const ValueType type = classify(object.get());
    return Value(std::move(object), type);
}

Value Value::adopt(Object* object) noexcept
{
    return Value(Ref<Object>::adopt(object), classify(object));
}

Value Value::retained(Object* object) noexcept
{
    return Value(Ref<Object>::retained(object), classify(object));
}

// Adds a reference that the caller has to release. A null value adds nothing and returns a null
// pointer.
Object* Value::retainedObject() const noexcept
{
    if (m_object)
        m_object->retain();
    return m_object.get();
}

ValueType Value::classify(const Object* object) noexcept
{
    if (!object)
        return ValueType::Null;
    // The tag must match the concrete class, because objectAs() casts on its word without a check
    // of its own. Objects that are not value objects can only be held as Opaque.
    if (const auto* value = dynamic_cast<const ValueObject*>(object))
        return value->kind();
    return ValueType::Opaque;
}

bool Value::isUnsigned() const noexcept
{
    return isInteger() && objectAs<IntegerObject>(*this).isUnsigned();
}

bool Value::asBoolean() const
{
    if (!isBoolean())
        wrongType(*this, "boolean");
    return objectAs<BooleanObject>(*this).value();
}

std::int64_t Value::asInteger() const
{
    // A flagged integer lies above 2^63 - 1 and would come out negative, so it throws here;
    // asUnsigned() reads it.
    if (!isInteger() || isUnsigned())
        wrongType(*this, "a signed 64-bit integer");
    return objectAs<IntegerObject>(*this).asSigned();
}

std::uint64_t Value::asUnsigned() const
{
    // Non-negative signed integers pass, since their bits read the same either way. -1 throws
    // instead of turning into 2^64 - 1.
    if (!isInteger() || (!isUnsigned() && objectAs<IntegerObject>(*this).asSigned() < 0))
        wrongType(*this, "an unsigned 64-bit integer");
    return objectAs<IntegerObject>(*this).bits();
}

double Value::asReal() const
{
    if (!isReal())
        wrongType(*this, "real");
    return objectAs<RealObject>(*this).value();
}

const std::string& Value::asString() const
{
    if (!isString())
        wrongType(*this, "string");
    return objectAs<StringObject>(*this).value();
}

const Value::Bytes& Value::asData() const
{
    if (!isData())
        wrongType(*this, "data");
    return objectAs<DataObject>(*this).contents();
}

Date Value::asDate() const
{
    if (!isDate())
        wrongType(*this, "date");
    return objectAs<DateObject>(*this).value();
}

// The reference shows the live contents, not a snapshot. A change through another handle appears
// in it and can invalidate its iterators, and it must not outlive the last handle to the object.
const Value::Array& Value::asArray() const
{
    if (!isArray())
        wrongType(*this, "array");
    return objectAs<ArrayObject>(*this).contents();
}

const Value::Dictionary& Value::asDictionary() const
{
    if (!isDictionary())
        wrongType(*this, "dictionary");
    return objectAs<DictionaryObject>(*this).contents();
}

const Ref<Object>& Value::asOpaque() const
{
    if (!isOpaque())
        wrongType(*this, "opaque");
    return m_object;
}

bool Value::toBoolean(bool fallback) const
{
    switch (m_type) {
    case ValueType::Boolean:
        return asBoolean();
    case ValueType::Integer:
        // Testing the raw bits serves signed and unsigned integers alike.
        return objectAs<IntegerObject>(*this).bits() != 0;
    case ValueType::Real:
        // NaN counts as true, because it compares unequal to 0.
        return asReal() != 0;
    case ValueType::String: {
        // Only the listed words count, after trimming and without regard to case: " YES " is true,
        // while "2" and "on" give the fallback.
        const std::string_view text = trimmed(asString());
        for (std::string_view yes : { "true", "yes", "1" })
            if (equalsIgnoringCase(text, yes))
                return true;
        for (std::string_view no : { "false", "no", "0" })
            if (equalsIgnoringCase(text, no))
                return false;
        return fallback;
    }
    default:
        return fallback;
    }
}

std::int64_t Value::toInteger(std::int64_t fallback) const
{
    switch (m_type) {
    case ValueType::Boolean:
        return asBoolean() ? 1 : 0;
    case ValueType::Integer:
        // A flagged integer has no int64 equivalent, so the fallback is returned rather than a
        // wrapped negative number.
        return isUnsigned() ? fallback : objectAs<IntegerObject>(*this).asSigned();
    case ValueType::Real: {
        // Truncation goes toward zero, so -1.9 gives -1. NaN fails both comparisons below, and the
        // negated test sends it to the fallback before the cast, which would be undefined for it.
        const double real = std::trunc(asReal());
        // -2^63 is exact as a double; 2^63 is the first value out of range.
        if (!(real >= -9223372036854775808.0 && real < 9223372036854775808.0))
            return fallback;
        return static_cast<std::int64_t>(real);
    }
    case ValueType::String:
        // The whole text must be an integer, so the string "3.7" gives the fallback although the
        // real 3.7 gives 3.
        return parseNumber<std::int64_t>(asString()).value_or(fallback);
    default:
        return fallback;
    }
}

std::uint64_t Value::toUnsigned(std::uint64_t fallback) const
{
    switch (m_type) {
    case ValueType::Boolean:
        return asBoolean() ? 1 : 0;
    case ValueType::Integer: {
        const auto& integer = objectAs<IntegerObject>(*this);
        return integer.isUnsigned() || integer.asSigned() >= 0 ? integer.bits() : fallback;
    }
    case ValueType::Real: {
        // Truncating before the range test lets -0.5 through as 0, while -1.0 gives the fallback.
        // The upper bound is 2^64, the first double that no longer fits.
        const double real = std::trunc(asReal());
        if (!(real >= 0 && real < 18446744073709551616.0))
            return fallback;
        return static_cast<std::uint64_t>(real);
    }
    case ValueType::String:
        return parseNumber<std::uint64_t>(asString()).value_or(fallback);
    default:
        return fallback;
    }
}

double Value::toReal(double fallback) const
{
    switch (m_type) {
    case ValueType::Boolean:
        return asBoolean() ? 1 : 0;
    case ValueType::Integer: {
        const auto& integer = objectAs<IntegerObject>(*this);
        // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
        return integer.isUnsigned() ? static_cast<double>(integer.bits()) : static_cast<double>(integer.asSigned());
    }
    case ValueType::Real:
        return asReal();
    case ValueType::String:
        return parseNumber<double>(asString()).value_or(fallback);
    default:
        return fallback;
    }
}

std::string Value::toString(std::string fallback) const
{
    switch (m_type) {
    case ValueType::Boolean:
        return asBoolean() ? "true" : "false";
    case ValueType::Integer: {
        const auto& integer = objectAs<IntegerObject>(*this);
        return integer.isUnsigned() ? std::to_string(integer.bits()) : std::to_string(integer.asSigned());
    }
    case ValueType::Real:
        return realText(asReal());
    case ValueType::String:
        return asString();
    // Null, data, dates, containers and opaque objects give the fallback; describe() is the call
    // that prints them.
    default:
        return fallback;
    }
}

Date Value::toDate(Date fallback) const
{
    return isDate() ? asDate() : fallback;
}

// Strings are counted in bytes, not characters. Kinds without a size give 0, so 0 alone does not
// prove an empty container.
std::size_t Value::size() const noexcept
{
    switch (m_type) {
    case ValueType::String:
        return objectAs<StringObject>(*this).value().size();
    case ValueType::Data:
        return objectAs<DataObject>(*this).contents().size();
    case ValueType::Array:
        return objectAs<ArrayObject>(*this).contents().size();
    case ValueType::Dictionary:
        return objectAs<DictionaryObject>(*this).contents().size();
    default:
        return 0;
    }
}

Value Value::at(std::size_t index) const
{
    if (!isArray())
        return {};
    const auto& items = objectAs<ArrayObject>(*this).contents();
    // An index past the end yields a null value instead of throwing.
    return index < items.size() ? items[index] : Value();
}

Value Value::get(std::string_view key) const
{
    if (!isDictionary())
        return {};
    const auto& entries = objectAs<DictionaryObject>(*this).contents();
    const auto found = entries.find(key);
    // A missing key and a stored null look the same here; contains() tells them apart.
    return found != entries.end() ? found->second : Value();
}

bool Value::contains(std::string_view key) const
{
    return isDictionary() && objectAs<DictionaryObject>(*this).contents().contains(key);
}

std::vector<std::string> Value::keys() const
{
    std::vector<std::string> result;
    if (!isDictionary())
        return result;
    for (const auto& entry : objectAs<DictionaryObject>(*this).contents())
        result.push_back(entry.first);
    return result;
}

bool Value::append(Value item)
{
    // size() is also nonzero for strings, data and dictionaries, but insert() refuses those before
    // it looks at the index.
    return insert(size(), std::move(item));
}

bool Value::insert(std::size_t index, Value item)
{
    // All refusals come before the contents are touched. The reaches() test stops cycles:
    // appending an array to itself, or to an array nested inside it, returns false.
    if (!isArray() || !isMutable() || reaches(item, m_object.get()))
        return false;
    auto& items = mutableObjectAs<ArrayObject>(*this).mutableContents();
    // An index equal to the size is allowed and appends, so a two-element array accepts 0 to 2.
    if (index > items.size())
        return false;
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    return true;
}

bool Value::replace(std::size_t index, Value item)
{
    if (!isArray() || !isMutable() || reaches(item, m_object.get()))
        return false;
    auto& items = mutableObjectAs<ArrayObject>(*this).mutableContents();
    // Unlike insert(), this needs an existing element, so an index equal to the size is refused.
    if (index >= items.size())
        return false;
    items[index] = std::move(item);
    return true;
}

bool Value::removeAt(std::size_t index)
{
    if (!isArray() || !isMutable())
        return false;
    auto& items = mutableObjectAs<ArrayObject>(*this).mutableContents();
    if (index >= items.size())
        return false;
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool Value::set(std::string_view key, Value item)
{
    // A null item is not refused or taken as a removal; it is stored as an entry.
    if (!isDictionary() || !isMutable() || reaches(item, m_object.get()))
        return false;
    auto& entries = mutableObjectAs<DictionaryObject>(*this).mutableContents();
    const auto found = entries.find(key);
    // The lookup works on the view, and a key string is built only for a new entry.
    if (found != entries.end())
        found->second = std::move(item);
    else
        entries.emplace(std::string(key), std::move(item));
    return true;
}

bool Value::remove(std::string_view key)
{
    if (!isDictionary() || !isMutable())
        return false;
    auto& entries = mutableObjectAs<DictionaryObject>(*this).mutableContents();
    const auto found = entries.find(key);
    if (found != entries.end())
        entries.erase(found);
    // An absent key still gives true: the result says whether the dictionary could be changed, not
    // whether an entry went away.
    return true;
}

bool Value::appendBytes(std::span<const std::uint8_t> bytes)
{
    if (!isData() || !isMutable())
        return false;
    auto& contents = mutableObjectAs<DataObject>(*this).mutableContents();
    contents.insert(contents.end(), bytes.begin(), bytes.end());
    return true;
}

bool Value::removeBytes(std::size_t offset, std::size_t length)
{
    if (!isData() || !isMutable())
        return false;
    auto& contents = mutableObjectAs<DataObject>(*this).mutableContents();
    if (offset > contents.size())
        return false;
    // Clamping against the remainder avoids the overflow that offset + length could hit. With 10
    // bytes, offset 8 and length 5, two bytes go; an offset equal to the size removes nothing.
    length = std::min(length, contents.size() - offset);
    const auto first = contents.begin() + std::ptrdiff_t(offset);
    contents.erase(first, first + std::ptrdiff_t(length));
    return true;
}

bool Value::setBytes(Bytes bytes)
{
    if (!isData() || !isMutable())
        return false;
    mutableObjectAs<DataObject>(*this).mutableContents() = std::move(bytes);
    return true;
}

bool Value::clear()
{
    if (!isMutable())
        return false;
    switch (m_type) {
    case ValueType::Data:
        mutableObjectAs<DataObject>(*this).mutableContents().clear();
        return true;
    case ValueType::Array:
        mutableObjectAs<ArrayObject>(*this).mutableContents().clear();
        return true;
    case ValueType::Dictionary:
        mutableObjectAs<DictionaryObject>(*this).mutableContents().clear();
        return true;
    default:
        return false;
    }
}

bool Value::isMutable() const noexcept
{
    return !isFrozenContainer(*this);
}

const Value& Value::freeze() const
{
    // A frozen container ends the walk, because its contents were frozen before it was marked.
    if (isFrozenContainer(*this))
        return *this;
    switch (m_type) {
    case ValueType::Data:
        mutableObjectAs<DataObject>(*this).markFrozen();
        break;
    case ValueType::Array:
        // Children are frozen before the container is marked, which upholds the rule that frozen
        // containers hold only frozen ones, on which reaches() depends. A child also held by
        // another container is frozen there as well.
        for (const Value& item : objectAs<ArrayObject>(*this).contents())
            item.freeze();
        mutableObjectAs<ArrayObject>(*this).markFrozen();
        break;
    case ValueType::Dictionary:
        for (const auto& entry : objectAs<DictionaryObject>(*this).contents())
            entry.second.freeze();
        mutableObjectAs<DictionaryObject>(*this).markFrozen();
        break;
    default:
        break;
    }
    return *this;
}

Value Value::deepCopy() const
{
    switch (m_type) {
    case ValueType::Data:
        // Data can be changed in place, so its bytes are duplicated. Like the containers below,
        // the copy starts out mutable even when the source is frozen.
        return data(asData());
    case ValueType::Array: {
        Array items;
        items.reserve(size());
        for (const Value& item : asArray())
            items.push_back(item.deepCopy());
        return array(std::move(items));
    }
    case ValueType::Dictionary: {
        Dictionary entries;
        for (const auto& [key, item] : asDictionary())
            entries.emplace_hint(entries.end(), key, item.deepCopy());
        return dictionary(std::move(entries));
    }
    default:
        // The other kinds share their object with the copy, since no mutator here changes them; an
        // opaque object is thus not duplicated.
        return *this;
    }
}

Value Value::frozenCopy() const
{
    // Something already frozen cannot change through the mutators, so sharing it replaces a full
    // copy.
    if (isFrozenContainer(*this))
        return *this;
    Value copy = deepCopy();
    copy.freeze();
    return copy;
}

bool operator==(const Value& a, const Value& b)
{
    // No conversion takes place: integer 1 and real 1.0 are unequal.
    if (a.type() != b.type())
        return false;
    // This spares the walk through shared trees and is the only way for two opaque values to be
    // equal.
    if (a.isSameObject(b))
        return true;
    switch (a.type()) {
    case ValueType::Null:
        return true;
    case ValueType::Boolean:
        return a.asBoolean() == b.asBoolean();
    case ValueType::Integer:
        // The flag has to be compared too, because -1 and 2^64 - 1 have the same bits.
        return objectAs<IntegerObject>(a).bits() == objectAs<IntegerObject>(b).bits()
            && a.isUnsigned() == b.isUnsigned();
    case ValueType::Real: {
        const double x = a.asReal();
        const double y = b.asReal();
        // NaN equals NaN here, unlike for plain doubles, so a container holding one still equals
        // its deep copy. 0.0 and -0.0 are equal as well.
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    case ValueType::String:
        return a.asString() == b.asString();
    case ValueType::Data:
        return a.asData() == b.asData();
    case ValueType::Date:
        return a.asDate() == b.asDate();
    case ValueType::Array:
        // Comparing the containers calls this operator again for their items, so equality is deep.
        return a.asArray() == b.asArray();
    case ValueType::Dictionary:
        return a.asDictionary() == b.asDictionary();
    case ValueType::Opaque:
        return false; // different objects
    }
    return false;
}

std::string Value::describe() const
{
    std::string out;
    describeInto(out, *this);
    return out;
}

std::ostream& operator<<(std::ostream& stream, const Value& value)
{
    return stream << value.describe();
}

} // namespace platform
