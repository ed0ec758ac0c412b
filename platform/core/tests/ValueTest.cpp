// Values: construction, accessors, reference semantics, freezing, copies, equality and reference counts.
#include <platform/core/Value.h>
#include <platform/core/PropertyList.h>

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <stdexcept>
#include <thread>
#include <vector>

namespace platform {
namespace {

class Tracked final : public Object {
public:
    explicit Tracked(std::atomic<int>& alive) : m_alive(alive) { ++m_alive; }
    ~Tracked() override { --m_alive; }
    std::string description() const override { return "tracked"; }

private:
    std::atomic<int>& m_alive;
};

TEST(ValueTest, TrueAndFalseAreOneSharedObjectEach)
{
    EXPECT_EQ(Value(true).object(), Value::boolean(true).object());
    EXPECT_EQ(Value(false).object(), Value(false).object());
    EXPECT_NE(Value(true).object(), Value(false).object());
    auto parsed = platform::PropertyList::read("<?xml version=\"1.0\"?><plist version=\"1.0\"><array><true/><false/></array></plist>");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->at(0).object(), Value(true).object());
    EXPECT_EQ(parsed->at(1).object(), Value(false).object());
}

TEST(ValueTest, KindsAndCheckedAccessors)
{
    EXPECT_TRUE(Value().isNull());
    EXPECT_TRUE(Value(true).asBoolean());
    EXPECT_EQ(Value(-7).asInteger(), -7);
    EXPECT_EQ(Value(2.5).asReal(), 2.5);
    EXPECT_EQ(Value("text").asString(), "text");
    EXPECT_EQ(Value(Value::Bytes { 1, 2 }).asData(), (Value::Bytes { 1, 2 }));
    EXPECT_EQ(Value(Date(10.5)).asDate(), Date(10.5));
    EXPECT_EQ(Value::array({ 1, "a" }).size(), 2u);
    EXPECT_EQ(Value::dictionary({ { "k", 1 } }).get("k"), Value(1));

    // asX() on another kind is a programming fault.
    EXPECT_THROW(Value("1").asInteger(), std::logic_error);
    EXPECT_THROW(Value(1).asReal(), std::logic_error);
    EXPECT_THROW(Value().asDictionary(), std::logic_error);
    EXPECT_THROW(Value(-1).asUnsigned(), std::logic_error);
    EXPECT_THROW(Value::unsignedInteger(std::numeric_limits<std::uint64_t>::max()).asInteger(), std::logic_error);
}

TEST(ValueTest, UnsignedAboveInt64StaysUnsigned)
{
    const Value big = Value::unsignedInteger(18446744073709551615u);
    EXPECT_TRUE(big.isUnsigned());
    EXPECT_EQ(big.asUnsigned(), 18446744073709551615u);
    EXPECT_EQ(big.toString(), "18446744073709551615");
    EXPECT_NE(big, Value(-1)); // same bits, different numbers
    // Small unsigned values are plain integers.
    EXPECT_FALSE(Value(5u).isUnsigned());
    EXPECT_EQ(Value(5u), Value(5));
}

TEST(ValueTest, ConvertingAccessors)
{
    struct Case {
        Value value;
        bool boolean;
        std::int64_t integer;
        double real;
        std::string text;
    };
    const Case cases[] = {
        { Value(true), true, 1, 1, "true" },
        { Value(0), false, 0, 0, "0" },
        { Value(-3.9), true, -3, -3.9, "-3.9" },
        { Value(1e300), true, -99, 1e300, "1e+300" }, // out of int64 range: fallback
        { Value(" 42 "), false, 42, 42, " 42 " },     // "42" is no Boolean word: fallback
        { Value("YES"), true, -99, -99, "YES" },
        { Value("no"), false, -99, -99, "no" },
        { Value("12abc"), false, -99, -99, "12abc" },
        { Value(), false, -99, -99, "fallback" },
        { Value::array(), false, -99, -99, "fallback" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.describe());
        EXPECT_EQ(c.value.toBoolean(false), c.boolean);
        EXPECT_EQ(c.value.toInteger(-99), c.integer);
        EXPECT_EQ(c.value.toReal(-99), c.real);
        EXPECT_EQ(c.value.toString("fallback"), c.text);
    }
    EXPECT_EQ(Value(-1).toUnsigned(7), 7u);
    EXPECT_EQ(Value("18446744073709551615").toUnsigned(), 18446744073709551615u);
}

TEST(ValueTest, ContainersHaveReferenceSemantics)
{
    Value inner = Value::dictionary();
    Value outer = Value::array({ inner });
    Value alias = outer;
    ASSERT_TRUE(alias.at(0).set("seen", true));
    EXPECT_TRUE(inner.get("seen").asBoolean());
    EXPECT_TRUE(outer.isSameObject(alias));

    Value copy = outer.deepCopy();
    EXPECT_EQ(copy, outer);
    EXPECT_FALSE(copy.at(0).isSameObject(inner));
    ASSERT_TRUE(copy.at(0).set("seen", false));
    EXPECT_TRUE(inner.get("seen").asBoolean());
}

TEST(ValueTest, ChangesAndTheirLimits)
{
    Value list = Value::array({ 1, 2 });
    EXPECT_TRUE(list.insert(0, 0));
    EXPECT_TRUE(list.replace(2, "two"));
    EXPECT_FALSE(list.insert(9, 1));
    EXPECT_FALSE(list.removeAt(3));
    EXPECT_EQ(list, Value::array({ 0, 1, "two" }));
    EXPECT_TRUE(list.at(5).isNull());
    EXPECT_FALSE(Value(1).append(2));

    Value map = Value::dictionary({ { "b", 2 }, { "a", 1 } });
    EXPECT_TRUE(map.set("c", 3));
    EXPECT_TRUE(map.remove("b"));
    EXPECT_EQ(map.keys(), (std::vector<std::string> { "a", "c" }));
    EXPECT_TRUE(map["missing"]["deeper"].isNull());

    Value bytes = Value::data(Value::Bytes { 1 });
    const std::uint8_t more[] = { 2, 3 };
    EXPECT_TRUE(bytes.appendBytes(more));
    EXPECT_EQ(bytes.asData(), (Value::Bytes { 1, 2, 3 }));
    EXPECT_TRUE(bytes.removeBytes(0, 1));
    EXPECT_EQ(bytes.asData(), (Value::Bytes { 2, 3 }));
    EXPECT_TRUE(bytes.removeBytes(1, 5)) << "as many as there are";
    EXPECT_EQ(bytes.asData(), (Value::Bytes { 2 }));
    EXPECT_TRUE(bytes.removeBytes(1, 1)) << "nothing at the end";
    EXPECT_FALSE(bytes.removeBytes(2, 1));
    EXPECT_EQ(bytes.asData(), (Value::Bytes { 2 }));
}

TEST(ValueTest, ContainerCannotBeMadeToHoldItself)
{
    Value outer = Value::array();
    Value inner = Value::dictionary();
    ASSERT_TRUE(outer.append(inner));
    EXPECT_FALSE(outer.append(outer));
    EXPECT_FALSE(inner.set("loop", outer));
    EXPECT_FALSE(inner.set("self", inner));
    EXPECT_EQ(outer, Value::array({ Value::dictionary() }));
    // Sharing one child in two places is fine; it is no cycle.
    EXPECT_TRUE(outer.append(inner));
}

TEST(ValueTest, FrozenObjectsRefuseEveryChange)
{
    Value inner = Value::array({ 1 });
    Value bytes = Value::data(Value::Bytes { 1 });
    Value root = Value::dictionary({ { "list", inner }, { "bytes", bytes } });
    EXPECT_TRUE(root.isMutable());
    root.freeze();
    EXPECT_FALSE(root.isMutable());
    EXPECT_FALSE(inner.isMutable()); // freezing is deep

    const std::uint8_t extra[] = { 9 };
    EXPECT_FALSE(root.set("new", 1));
    EXPECT_FALSE(root.remove("list"));
    EXPECT_FALSE(root.clear());
    EXPECT_FALSE(inner.append(2));
    EXPECT_FALSE(inner.removeAt(0));
    EXPECT_FALSE(inner.replace(0, 2));
    EXPECT_FALSE(bytes.appendBytes(extra));
    EXPECT_FALSE(bytes.setBytes({}));
    EXPECT_FALSE(bytes.removeBytes(0, 1));
    EXPECT_EQ(root, Value::dictionary({ { "list", Value::array({ 1 }) }, { "bytes", Value::data(Value::Bytes { 1 }) } }));

    // A deep copy of a frozen value is mutable again; frozenCopy leaves the original mutable.
    EXPECT_TRUE(root.deepCopy().get("list").append(2));
    Value open = Value::array({ Value::array() });
    Value fixed = open.frozenCopy();
    EXPECT_FALSE(fixed.at(0).isMutable());
    EXPECT_TRUE(open.at(0).append(1));
    EXPECT_TRUE(fixed.frozenCopy().isSameObject(fixed));
    // Scalars were never mutable.
    EXPECT_FALSE(Value("s").isMutable());
}

TEST(ValueTest, EqualityIsDeepAndStrictAboutKinds)
{
    EXPECT_EQ(Value::dictionary({ { "a", Value::array({ 1, 2.5, "x" }) } }),
        Value::dictionary({ { "a", Value::array({ 1, 2.5, "x" }) } }));
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value::array({ 1 }), Value::array({ 1, 1 }));
    EXPECT_NE(Value(""), Value());
    EXPECT_EQ(Value(std::numeric_limits<double>::quiet_NaN()), Value(std::numeric_limits<double>::quiet_NaN()));
}

TEST(ValueTest, DescribeGivesStableText)
{
    const Value value = Value::dictionary({
        { "z", Value::array({ 1, 2.0, "q\"\n" }) },
        { "a", Value::data(Value::Bytes { 0x0a, 0xff }) },
        { "d", Date(0) },
        { "n", Value() },
        { "t", true },
    });
    EXPECT_EQ(value.describe(),
        R"({"a": <data 2: 0aff>, "d": <date 2001-01-01T00:00:00Z>, "n": null, "t": true, "z": [1, 2.0, "q\"\n"]})");
}

TEST(ValueTest, DatesConvertToAndFromTheSystemClock)
{
    const auto unixStart = std::chrono::system_clock::time_point();
    EXPECT_EQ(Date::fromSystemClock(unixStart).secondsSinceReferenceDate(), -978307200.0);
    const Date date(123.25);
    EXPECT_EQ(Date::fromSystemClock(date.toSystemClock()), date);
    EXPECT_EQ(Date(-0.5).iso8601(), "2000-12-31T23:59:59.5Z");
    EXPECT_EQ(Date(1e300).toSystemClock(), std::chrono::system_clock::time_point::max());
}

TEST(ValueTest, RawPointerRoundTripKeepsCountsBalanced)
{
    Value original = Value::array({ 1 });
    EXPECT_EQ(original.object()->retainCount(), 1u);

    // Through a void* slot owning a reference, as a C parameter block carries it.
    void* slot = original.retainedObject();
    EXPECT_EQ(original.object()->retainCount(), 2u);
    Value back = Value::adopt(static_cast<Object*>(slot));
    EXPECT_TRUE(back.isArray());
    EXPECT_TRUE(back.isSameObject(original));
    EXPECT_EQ(original.object()->retainCount(), 2u);

    // A lent pointer comes back with a reference of its own.
    Value lent = Value::retained(original.object());
    EXPECT_EQ(original.object()->retainCount(), 3u);
    EXPECT_EQ(Value::retained(nullptr), Value());
}

TEST(ValueTest, OpaqueObjectsTravelAndAreFreed)
{
    std::atomic<int> alive = 0;
    {
        Value holder = Value::dictionary();
        holder.set("thing", Value::opaque(makeRef<Tracked>(alive)));
        EXPECT_EQ(alive, 1);
        const Value thing = holder.get("thing");
        EXPECT_TRUE(thing.isOpaque());
        EXPECT_TRUE(thing.opaqueAs<Tracked>());
        EXPECT_FALSE(Value(1).opaqueAs<Tracked>());
        EXPECT_EQ(thing.describe(), "<opaque: tracked>");
        // A deep copy shares the opaque object.
        EXPECT_TRUE(holder.deepCopy().get("thing").isSameObject(thing));
        // A raw Object that is no value kind comes back as opaque.
        Object* raw = new Tracked(alive);
        EXPECT_TRUE(Value::adopt(raw).isOpaque());
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

TEST(ValueTest, CountsStayExactAcrossThreads)
{
    std::atomic<int> alive = 0;
    Value shared = Value::opaque(makeRef<Tracked>(alive));
    const Value frozen = Value::array({ 1, 2, 3 }).freeze();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                Value copy = shared;
                Value other = frozen;
                Value element = other.at(1);
                ASSERT_EQ(element.asInteger(), 2);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(shared.object()->retainCount(), 1u);
    EXPECT_EQ(frozen.object()->retainCount(), 1u);
    shared = Value();
    EXPECT_EQ(alive, 0);
}

} // namespace
} // namespace platform
