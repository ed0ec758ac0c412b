// The objects behind Value: one class per kind. Private to the platform core.
#pragma once

#include <platform/core/Value.h>

#include <atomic>

namespace platform::detail {

// The kind is set once by the constructor, and the concrete classes below pass their own ValueType
// up, so kind() tells which of them an object is and which downcast is valid.
class ValueObject : public Object {
public:
    explicit ValueObject(ValueType kind) : m_kind(kind) { }
    ValueType kind() const { return m_kind; }

private:
    const ValueType m_kind;
};

// The payload is const, so readers on several threads need no lock for it; changing a scalar means
// building a new object.
template <ValueType Kind, class T>
class ScalarObject final : public ValueObject {
public:
    explicit ScalarObject(T value) : ValueObject(Kind), m_value(std::move(value)) { }
    const T& value() const { return m_value; }

private:
    const T m_value;
};

using BooleanObject = ScalarObject<ValueType::Boolean, bool>;
using RealObject = ScalarObject<ValueType::Real, double>;
using StringObject = ScalarObject<ValueType::String, std::string>;
using DateObject = ScalarObject<ValueType::Date, Date>;

// The 64 bits of an integer; `isUnsigned` only for values above INT64_MAX.
class IntegerObject final : public ValueObject {
public:
    // -1 is held as 64 one bits with isUnsigned false; 18446744073709551615 has the same bits with
    // isUnsigned true. Only the flag tells the two apart, so compare both.
    IntegerObject(std::uint64_t bits, bool isUnsigned) : ValueObject(ValueType::Integer), m_bits(bits), m_unsigned(isUnsigned) { }
    std::uint64_t bits() const { return m_bits; }
    bool isUnsigned() const { return m_unsigned; }
    // Meaningful only while isUnsigned() is false: a value above INT64_MAX would come out
    // negative.
    std::int64_t asSigned() const { return static_cast<std::int64_t>(m_bits); }

private:
    const std::uint64_t m_bits;
    const bool m_unsigned;
};

// Arrays, dictionaries and data: mutable until frozen.
template <ValueType Kind, class T>
class ContainerObject final : public ValueObject {
public:
    explicit ContainerObject(T contents) : ValueObject(Kind), m_contents(std::move(contents)) { }
    const T& contents() const { return m_contents; }
    // Only for mutators that checked isFrozen().
    T& mutableContents() { return m_contents; }
    // The acquire load pairs with the release store in markFrozen(): a thread that reads true also
    // sees the writes made to the contents before the freeze.
    bool isFrozen() const { return m_frozen.load(std::memory_order_acquire); }
    // Nothing here clears the flag again, and only this object is marked: values nested in the
    // contents keep their own state.
    void markFrozen() { m_frozen.store(true, std::memory_order_release); }

private:
    T m_contents;
    std::atomic<bool> m_frozen { false };
};

using DataObject = ContainerObject<ValueType::Data, Value::Bytes>;
using ArrayObject = ContainerObject<ValueType::Array, Value::Array>;
using DictionaryObject = ContainerObject<ValueType::Dictionary, Value::Dictionary>;

} // namespace platform::detail
