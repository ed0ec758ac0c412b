// The one value type of the platform: null, Boolean, number, string, data, date, array, dictionary and
// opaque object, as property lists, JSON and the parameter dictionaries of the whole system carry them.
//
// A Value is a cheap handle (a pointer and a type) around a reference-counted Object. Copying a Value
// shares the object: arrays, dictionaries and data have reference semantics, so a change made through one
// handle is seen through every other; deepCopy() makes an independent, mutable copy. Null, Booleans,
// numbers, strings and dates never change after creation.
//
// Mutable and immutable use: arrays, dictionaries and data start mutable. freeze() makes the object and
// every container inside it immutable for good; a frozen object refuses every change (the mutators return
// false) and may then be read from any number of threads. A mutable object must not be changed while
// another thread reads or changes it; the reference counts alone are thread-safe.
//
// Accessors: isX() asks for the type; asX() is checked and throws std::logic_error when the Value is not
// of that type (a programming fault, not bad input); toX(fallback) converts where it sensibly can and
// gives the fallback otherwise. Dictionary keys are UTF-8 strings kept sorted, so every printout and
// every written document lists them in the same order. Integers are 64-bit signed; a value above
// INT64_MAX (from a property list or JSON) is kept as unsigned and reported by isUnsigned().
//
// Raw access: object() lends the Object pointer, adopt() and retained() make a Value from one, so a Value
// can travel through a C parameter block as void* and come back. Any Object that is not one of the value
// kinds becomes an opaque Value.
#pragma once

#include <platform/core/Date.h>
#include <platform/core/Object.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

enum class ValueType : std::uint8_t { Null, Boolean, Integer, Real, String, Data, Date, Array, Dictionary, Opaque };

// "null", "boolean", "integer", "real", "string", "data", "date", "array", "dictionary", "opaque".
std::string_view valueTypeName(ValueType);

class Value {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Array = std::vector<Value>;
    using Dictionary = std::map<std::string, Value, std::less<>>;

    // Construction. The implicit forms let callers write dict.set("Count", 3) or Value("text").
    Value() noexcept = default;
    Value(std::nullptr_t) noexcept { }
    Value(bool value);
    template <class I>
        requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char>)
    Value(I value)
    {
        if constexpr (std::is_signed_v<I>)
            *this = integer(static_cast<std::int64_t>(value));
        else
            *this = unsignedInteger(static_cast<std::uint64_t>(value));
    }
    Value(double value);
    Value(const char* value);
    Value(std::string_view value);
    Value(const std::string& value);
    Value(std::string&& value);
    Value(Date value);
    Value(Bytes value);
    // Pointers to objects go through adopt() or retained(), which say who owns the reference.
    Value(const Object*) = delete;

    static Value boolean(bool value);
    static Value integer(std::int64_t value);
    // Stored as a signed integer when it fits, else as unsigned.
    static Value unsignedInteger(std::uint64_t value);
    static Value real(double value);
    static Value string(std::string value);
    static Value date(Date value);
    static Value data(Bytes bytes);
    static Value data(std::span<const std::uint8_t> bytes);
    static Value array();
    static Value array(std::initializer_list<Value> items);
    static Value array(Array items);
    static Value dictionary();
    static Value dictionary(std::initializer_list<std::pair<const std::string, Value>> entries);
    static Value dictionary(Dictionary entries);
    // An opaque value holding `object`; a null reference gives a null Value.
    static Value opaque(Ref<Object> object);

    // Takes over one reference the caller holds (nullptr gives null).
    static Value adopt(Object* object) noexcept;
    // Takes a reference of its own (nullptr gives null).
    static Value retained(Object* object) noexcept;
    // The object behind this Value, lent (nullptr for null). Pass to retained() to get the Value back.
    Object* object() const noexcept { return m_object.get(); }
    // The object with one extra reference that the caller now owns; pass to adopt() to get the Value back.
    [[nodiscard]] Object* retainedObject() const noexcept;

    ValueType type() const noexcept { return m_type; }
    bool isNull() const noexcept { return m_type == ValueType::Null; }
    bool isBoolean() const noexcept { return m_type == ValueType::Boolean; }
    bool isInteger() const noexcept { return m_type == ValueType::Integer; }
    bool isReal() const noexcept { return m_type == ValueType::Real; }
    bool isNumber() const noexcept { return isInteger() || isReal(); }
    bool isString() const noexcept { return m_type == ValueType::String; }
    bool isData() const noexcept { return m_type == ValueType::Data; }
    bool isDate() const noexcept { return m_type == ValueType::Date; }
    bool isArray() const noexcept { return m_type == ValueType::Array; }
    bool isDictionary() const noexcept { return m_type == ValueType::Dictionary; }
    bool isOpaque() const noexcept { return m_type == ValueType::Opaque; }
    // An integer above INT64_MAX; asInteger() refuses it, asUnsigned() gives it.
    bool isUnsigned() const noexcept;

    // Checked accessors: std::logic_error when the type differs.
    bool asBoolean() const;
    std::int64_t asInteger() const;   // also refuses an unsigned integer above INT64_MAX
    std::uint64_t asUnsigned() const; // also refuses a negative integer
    double asReal() const;
    const std::string& asString() const;
    const Bytes& asData() const;
    Date asDate() const;
    const Array& asArray() const;
    const Dictionary& asDictionary() const;
    const Ref<Object>& asOpaque() const;
    // The opaque object as a T, or a null Ref when it is of another class (or the Value is not opaque).
    template <class T>
    Ref<T> opaqueAs() const
    {
        if (!isOpaque())
            return nullptr;
        return Ref<T>::retained(dynamic_cast<T*>(m_object.get()));
    }

    // Converting accessors.
    // Booleans; numbers (non-zero is true); strings "true"/"yes"/"1" and "false"/"no"/"0", any case.
    bool toBoolean(bool fallback = false) const;
    // Integers in range; reals truncated toward zero when in range; Booleans as 0/1; strings holding a
    // whole decimal number (surrounding spaces allowed).
    std::int64_t toInteger(std::int64_t fallback = 0) const;
    std::uint64_t toUnsigned(std::uint64_t fallback = 0) const;
    // Numbers; Booleans as 0/1; strings holding a decimal number.
    double toReal(double fallback = 0) const;
    // Strings; numbers in decimal (reals in shortest round-trip form); Booleans as "true"/"false".
    std::string toString(std::string fallback = {}) const;
    Date toDate(Date fallback = {}) const;

    // Elements of an array or dictionary, bytes of data, bytes of a string; 0 for the rest.
    std::size_t size() const noexcept;
    bool empty() const noexcept { return size() == 0; }

    // Reading: a null Value when the index or key is not there or this is not an array or dictionary.
    Value at(std::size_t index) const;
    Value get(std::string_view key) const;
    bool contains(std::string_view key) const;
    std::vector<std::string> keys() const;
    Value operator[](std::size_t index) const { return at(index); }
    Value operator[](std::string_view key) const { return get(key); }
    Value operator[](const char* key) const { return get(key); }

    // Changes. Each returns false and changes nothing when this is not a mutable object of the right
    // kind, when the index is out of range, or when the new element would make a container hold itself
    // (a cycle that would never be freed).
    bool append(Value item);
    bool insert(std::size_t index, Value item);
    bool replace(std::size_t index, Value item);
    bool removeAt(std::size_t index);
    bool set(std::string_view key, Value item);
    bool remove(std::string_view key);
    bool appendBytes(std::span<const std::uint8_t> bytes);
    bool setBytes(Bytes bytes);
    // Removes `length` bytes from `offset` on (as many as there are), in place: the storage keeps its
    // capacity. False for an offset past the end.
    bool removeBytes(std::size_t offset, std::size_t length);
    // Empties an array, dictionary or data.
    bool clear();

    // Mutability. Scalars and opaque values are never mutable.
    bool isMutable() const noexcept;
    // Freezes this object and every array, dictionary and data inside it, for good.
    const Value& freeze() const;
    // A new, mutable copy of every array, dictionary and data inside; scalars and opaque objects shared.
    Value deepCopy() const;
    // A copy that is frozen, leaving this object as it is (shares this object if it is frozen already).
    Value frozenCopy() const;

    // Deep equality: same type and the same contents; dictionaries by keys and values; opaque objects by
    // identity; an integer never equals a real; NaN equals NaN.
    friend bool operator==(const Value& a, const Value& b);
    // Same object, not just equal contents.
    bool isSameObject(const Value& other) const noexcept { return m_object.get() == other.m_object.get(); }

    // One-line text for tests and logs: null, true, 42, 1.5, "text", <data 3: 0a0b0c>,
    // <date 2001-01-01T00:00:00Z>, [1, "a"], {"key": 1}, <opaque: ...>.
    std::string describe() const;

private:
    Value(Ref<Object> object, ValueType type) noexcept : m_object(std::move(object)), m_type(type) { }
    static ValueType classify(const Object* object) noexcept;

    Ref<Object> m_object;
    ValueType m_type = ValueType::Null;
};

std::ostream& operator<<(std::ostream&, const Value&);

} // namespace platform
