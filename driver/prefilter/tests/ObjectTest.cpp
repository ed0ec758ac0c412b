// The PDF object model: conversion from the platform's parsed document, copies, counts and release.
#include <testing/PdfFixture.h>
#include "PrefilterErrorText.h"

#include "pdf/Array.h"
#include "pdf/Dict.h"
#include "pdf/GString.h"
#include "pdf/ObjectConversion.h"
#include "pdf/PDFStream.h"
#include "pdf/gmem.h"

#include <gtest/gtest.h>

#include <string>

using platform::graphics::PdfObject;

namespace {

// A document whose catalog holds `entries`, and the catalog as a converted Dict.
struct Converted {
    // The fixture is taken by value, so a test can add objects to its own first and refer to them
    // by number in `entries`.
    explicit Converted(const std::string& entries, PdfFixture fixture = {})
    {
        fixture.setCatalog("<< /Type /Catalog /Pages 2 0 R " + entries + " >>");
        document = fixture.open();
        // If the document did not open, the object holds no dictionary and dict() must not be
        // used.
        if (document)
            object.initDict(document->catalog());
    }
    // Frees the converted tree while the document it came from is still alive; the members go only
    // after this body.
    ~Converted() { object.free(); }
    // Borrowed: the Dict belongs to `object` and lasts no longer than this holder.
    Dict* dict() const { return object.getDict(); }

    platform::Ref<platform::graphics::PdfDocument> document;
    Object object;
};

} // namespace

TEST(Object, ConvertsEachPlatformKind)
{
    // #20 in the name stands for a space, and \000 puts a zero byte in the middle of the string.
    Converted c("/B true /I 42 /R 2.5 /N /Name#20X /S (a\\000b) /A [1 [2] << /K 3 >>] /Z null");
    ASSERT_TRUE(c.object.isDict());
    Object o;
    EXPECT_EQ(c.dict()->lookup("B", &o)->getType(), objBool);
    EXPECT_EQ(o.getBool(), 1);
    // o is reused without free() after booleans, integers and reals, which own no memory; names,
    // strings and containers are freed before the next lookup.
    EXPECT_EQ(c.dict()->lookup("I", &o)->getInt(), 42);
    EXPECT_DOUBLE_EQ(c.dict()->lookup("R", &o)->getReal(), 2.5);
    EXPECT_DOUBLE_EQ(c.dict()->lookup("I", &o)->getNum(), 42.0);
    c.dict()->lookup("N", &o);
    EXPECT_TRUE(o.isName("Name X"));
    o.free();
    c.dict()->lookup("S", &o);
    ASSERT_TRUE(o.isString());
    // Built with the length, because the zero byte would cut a plain C string down to "a".
    EXPECT_EQ(std::string(o.getString()->getCString(), std::size_t(o.getString()->getLength())),
        std::string("a\0b", 3));
    o.free();
    c.dict()->lookup("A", &o);
    ASSERT_TRUE(o.isArray());
    EXPECT_EQ(o.arrayGetLength(), 3);
    Object inner;
    o.arrayGet(1, &inner);
    ASSERT_TRUE(inner.isArray());
    EXPECT_EQ(inner.arrayGetLength(), 1);
    inner.free();
    o.arrayGet(2, &inner);
    ASSERT_TRUE(inner.isDict());
    Object k;
    EXPECT_EQ(inner.dictLookup("K", &k)->getInt(), 3);
    inner.free();
    o.free();
    EXPECT_TRUE(c.dict()->lookup("Z", &o)->isNull());
    // A missing key gives the same null as an entry that is null, so lookup cannot tell them
    // apart.
    EXPECT_TRUE(c.dict()->lookup("Absent", &o)->isNull());
    EXPECT_TRUE(c.dict()->is("Catalog"));
}

TEST(Object, ReferencesAreResolvedWhileConverting)
{
    PdfFixture fixture;
    // add returns the object number, from which the entry "n 0 R" is written.
    int target = fixture.add("<< /Deep [7 8] >>");
    Converted c("/Ref " + std::to_string(target) + " 0 R", fixture);
    Object o, deep, element;
    // The lookup gives the dictionary itself: no objRef is left from a converted document.
    ASSERT_TRUE(c.dict()->lookup("Ref", &o)->isDict());
    o.dictLookup("Deep", &deep);
    EXPECT_EQ(deep.arrayGet(1, &element)->getInt(), 8);
    deep.free();
    o.free();
}

TEST(Object, IntegersOutsideTheIntRangeKeepTheirLow32Bits)
{
    // 4294967297 is 2^32 + 1 and leaves 1; -4294967298 is -(2^32 + 2) and leaves -2.
    Converted c("/Big 4294967297 /Negative -4294967298");
    Object o;
    EXPECT_EQ(c.dict()->lookup("Big", &o)->getInt(), 1);
    EXPECT_EQ(c.dict()->lookup("Negative", &o)->getInt(), -2);
}

TEST(Object, ArrayIndicesOutsideTheArrayGiveNull)
{
    Converted c("/A [1 2 3]");
    Object a, e;
    c.dict()->lookup("A", &a);
    // Index -1 and index 3, one past the last, both give null instead of raising.
    EXPECT_TRUE(a.getArray()->get(-1, &e)->isNull());
    EXPECT_TRUE(a.getArray()->getNF(3, &e)->isNull());
    EXPECT_EQ(a.getArray()->getNF(2, &e)->getInt(), 3);
    EXPECT_EQ(a.arrayGetLength(), 3);
    a.free();
}

TEST(Object, SharedContainersLiveUntilTheLastHolderFreesThem)
{
    Object first;
    first.initDict(nullptr);
    Object value;
    // Key and text are handed to the dictionary with add; neither is freed here.
    first.getDict()->add(copyString("K"), value.initString(new GString("text")));
    Object second;
    first.copy(&second);
    // Copying a container shares it: both objects point to the same Dict and each needs its own
    // free().
    EXPECT_EQ(second.getDict(), first.getDict());
    first.free();
    EXPECT_TRUE(first.isNone());
    Object looked;
    // The entry must still be readable after the first holder has let go.
    second.dictLookup("K", &looked);
    EXPECT_STREQ(looked.getString()->getCString(), "text");
    looked.free();
    second.free();
}

TEST(Object, CopiesOfTextsAreIndependent)
{
    Object name, copy;
    name.initName(copyString("Name"));
    name.copy(&copy);
    // Unlike containers, names and commands are duplicated, so each object frees its own text.
    EXPECT_NE(copy.getName(), name.getName());
    name.free();
    EXPECT_TRUE(copy.isName("Name"));
    copy.free();

    Object cmd, cmdCopy;
    cmd.initCmd(copyString("BT"));
    // On anything but a reference, fetch acts as a copy and works with a null first argument.
    cmd.fetch(nullptr, &cmdCopy);
    cmd.free();
    EXPECT_TRUE(cmdCopy.isCmd("BT"));
    cmdCopy.free();
}

// References in a document are resolved during conversion, so fetch has no table to look them up
// in and raises for one that is left.
TEST(Object, FetchOfAReferenceRaises)
{
    Object ref, out;
    ref.initRef(4, 0);
    EXPECT_EQ(prefilterErrorOf([&] { ref.fetch(nullptr, &out); }), prefilterText(-3, "Object:Type is objRef."));
    Object number;
    number.initInt(5);
    EXPECT_EQ(number.fetch(nullptr, &out)->getInt(), 5);
}

TEST(Object, ParserBuiltDictionariesResolveDuplicatesToTheFirst)
{
    Object d, v;
    d.initDict(nullptr);
    d.getDict()->add(copyString("K"), v.initInt(1));
    // A second entry under the same key is appended, not merged: lookup stops at the first, while
    // access by index still reaches both.
    d.getDict()->add(copyString("K"), v.initInt(2));
    Object out;
    EXPECT_EQ(d.dictLookup("K", &out)->getInt(), 1);
    EXPECT_STREQ(d.getDict()->getKey(1), "K");
    EXPECT_EQ(d.getDict()->getValNF(1, &out)->getInt(), 2);
    d.free();
}

TEST(Object, ContainersGrowPastTheirFirstCapacity)
{
    Object a, d, v;
    a.initArray(nullptr);
    d.initDict(nullptr);
    // Each value equals its index and its key, so an entry lost or moved while growing shows up at
    // once.
    for (int i = 0; i < 50; ++i) {
        a.getArray()->add(v.initInt(i));
        d.getDict()->add(copyString(std::to_string(i).c_str()), v.initInt(i));
    }
    Object out;
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(a.arrayGet(i, &out)->getInt(), i);
        EXPECT_EQ(d.dictLookup(std::to_string(i).c_str(), &out)->getInt(), i);
    }
    a.free();
    d.free();
}

TEST(Object, StreamsInsideADictionaryAreWrappedWithoutReadingData)
{
    PdfFixture fixture;
    int stream = fixture.add(PdfFixture::stream("hello", "/Extra 1"));
    Converted c("/S " + std::to_string(stream) + " 0 R", fixture);
    Object s;
    ASSERT_TRUE(c.dict()->lookup("S", &s)->isStream());
    // The stream holds five bytes, yet the wrapper reports 0 before it has been read.
    EXPECT_EQ(s.getStream()->GetLength(), 0);
    Object extra;
    EXPECT_EQ(s.streamGetDict()->lookup("Extra", &extra)->getInt(), 1);
    s.getStream()->reset();
    EXPECT_EQ(s.getStream()->getChar(), 'h');
    s.free();
    // Freeing the dictionary deletes the stream wrapper: the leak check would see it otherwise.
}

TEST(Object, AFormListingItsOwnResourcesConvertsOneLevelAtATime)
{
    // Resources (3) -> XObject -> Fm (4, a stream) whose Resources are 3 again.
    PdfFixture fixture;
    // set places an object at a chosen number, which lets 3 and 4 refer to each other.
    fixture.set(3, "<< /XObject << /Fm 4 0 R >> >>");
    fixture.set(4, PdfFixture::stream("q Q", "/Subtype /Form /Resources 3 0 R"));
    Converted c("/Res 3 0 R", fixture);
    Object resources, xobjects, form, formResources;
    ASSERT_TRUE(c.dict()->lookup("Res", &resources)->isDict());
    resources.dictLookup("XObject", &xobjects);
    xobjects.dictLookup("Fm", &form);
    ASSERT_TRUE(form.isStream());
    // Each level is reached again as the interpreter would walk it.
    for (int level = 0; level < 5; ++level) {
        // Each lookup is made while its parent is still held, and each variable is freed before it
        // is filled again. Freeing xobjects late would lose the count it holds on the previous
        // level's dictionary.
        form.streamGetDict()->lookup("Resources", &formResources);
        ASSERT_TRUE(formResources.isDict());
        xobjects.free();
        formResources.dictLookup("XObject", &xobjects);
        form.free();
        xobjects.dictLookup("Fm", &form);
        ASSERT_TRUE(form.isStream());
        formResources.free();
    }
    form.free();
    xobjects.free();
    resources.free();
}

TEST(Object, ADictionaryCycleIsCutAtTheNestingLimit)
{
    PdfFixture fixture;
    // Here no stream breaks the cycle: nested dictionaries are converted at once, so only the
    // depth limit ends the recursion.
    fixture.set(3, "<< /Self 3 0 R >>");
    fixture.setCatalog("<< /Type /Catalog /Pages 2 0 R /Loop 3 0 R >>");
    auto document = fixture.open();
    ASSERT_TRUE(document);
    Object o;
    EXPECT_EQ(prefilterErrorOf([&] { o.initDict(document->catalog()); }),
        prefilterText(-3, "Object:Arrays and dictionaries nested too deeply."));
}

TEST(Object, SharedChildrenWithoutEndStopAtTheValueLimit)
{
    // Each level lists the next one 16 times: 16^6 values if converted in full.
    PdfFixture fixture;
    // Objects 3 to 8 are six levels of 16 references each, so object 9 would be converted 16^6 =
    // 16,777,216 times. The nesting is shallow, and it is the count of values that has to stop it.
    for (int level = 3; level < 9; ++level) {
        std::string entries = "[";
        for (int i = 0; i < 16; ++i)
            entries += std::to_string(level + 1) + " 0 R ";
        fixture.set(level, entries + "]");
    }
    fixture.set(9, "[1 2 3 4]");
    fixture.setCatalog("<< /Type /Catalog /Pages 2 0 R /Bomb 3 0 R >>");
    auto document = fixture.open();
    ASSERT_TRUE(document);
    Object o;
    EXPECT_EQ(prefilterErrorOf([&] { o.initDict(document->catalog()); }),
        prefilterText(-3, "Object:Too many values in one object."));
    // After a refusal a fresh conversion starts a fresh count.
    Object small;
    // Bomb is object 3 and the five steps lead to object 8: 16 children of 4 numbers, 80 values
    // below it. This small conversion would be refused if the earlier count were still running.
    small.initArray(document->catalog()->get("Bomb")->at(0)->at(0)->at(0)->at(0)->at(0));
    EXPECT_EQ(small.arrayGetLength(), 16);
    small.free();
}

TEST(Object, ValuesConvertedOnTheirOwnAreNotCountedTogether)
{
    Converted c("/I 7");
    const PdfObject* number = c.document->catalog()->get("I");
    Object o;
    // Runs maxValues + 1 times, one more than a single conversion may hold, so a count kept across
    // calls would raise here.
    for (int i = 0; i <= ObjectConversion::maxValues; ++i)
        Dict::GetObject(number, &o);
    EXPECT_EQ(o.getInt(), 7);
    Object again;
    again.initDict(c.document->catalog());
    EXPECT_TRUE(again.isDict());
    again.free();
}

TEST(Object, EntriesReadThroughFetchRefuseReferences)
{
    Object d, v, out;
    d.initDict(nullptr);
    d.getDict()->add(copyString("Type"), v.initName(copyString("XObject")));
    d.getDict()->add(copyString("R"), v.initRef(3, 0));
    // With a name given, isDict also compares the dictionary's Type entry.
    EXPECT_TRUE(d.isDict("XObject"));
    EXPECT_FALSE(d.isDict("Page"));
    EXPECT_TRUE(d.getDict()->getVal(0, &out)->isName("XObject"));
    out.free();
    // getVal goes through fetch and raises on the stored reference; getValNF below returns it as
    // it is.
    EXPECT_EQ(prefilterErrorOf([&] { d.getDict()->getVal(1, &out); }), prefilterText(-3, "Object:Type is objRef."));
    EXPECT_EQ(d.getDict()->getValNF(1, &out)->getRefNum(), 3);
    d.free();
}
