// Allocation helpers, the growable string, the hash table, the pointer list and the error text.
#include "pdf/GHash.h"
#include "pdf/GList.h"
#include "pdf/GString.h"
#include "pdf/PrefilterError.h"
#include "pdf/gmem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(GMem, ZeroRequestsGiveNullWithoutChecks)
{
    EXPECT_EQ(gmalloc(0), nullptr);
    EXPECT_EQ(gcmalloc(0), nullptr);
    // A count of zero is answered before the element size is looked at, so the size of -5 does not
    // end the process here. With a count of 1, a negative size does.
    EXPECT_EQ(gmallocn(0, -5), nullptr);
    void* block = gmalloc(16);
    // Resizing to zero releases the block and gives null, so the old pointer must not be passed to
    // gfree afterwards.
    EXPECT_EQ(grealloc(block, 0), nullptr);
    block = gmallocn(4, 4);
    EXPECT_EQ(greallocn(block, 0, 4), nullptr);
    gfree(nullptr);
}

TEST(GMem, ZeroFilledAndCopiedText)
{
    auto* bytes = static_cast<unsigned char*>(gcmalloc(32));
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(bytes[i], 0);
    gfree(bytes);
    char* text = copyString("abc");
    EXPECT_STREQ(text, "abc");
    gfree(text);
}

TEST(GMemDeathTest, BogusSizesEndTheProcess)
{
    // 1073741824 x 2 is 2147483648, one more than an int can hold. A size of zero is refused when
    // the count is not zero, although a zero count is accepted.
    struct Case {
        int count, size;
    } cases[] = {{-1, 1}, {1073741824, 2}, {1, 0}, {1, -4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " x " + std::to_string(c.size));
        // The statement runs in a child process, so the exit with code 1 does not end the test
        // run.
        EXPECT_EXIT(gmallocn(c.count, c.size), ::testing::ExitedWithCode(1), "^Bogus memory allocation size\n$");
        EXPECT_EXIT(greallocn(nullptr, c.count, c.size), ::testing::ExitedWithCode(1), "Bogus memory allocation size");
    }
}

TEST(GString, CapacityClasses)
{
    // The capacity includes the closing NUL, so 7 characters fit in 8 bytes but 8 characters need
    // 16. Up to 256 bytes it grows in steps of 8, beyond that in steps of 256: 512 characters need
    // 513 bytes and get 768.
    struct Case {
        int length, capacity;
    } cases[] = {{0, 8}, {7, 8}, {8, 16}, {255, 256}, {256, 512}, {511, 512}, {512, 768}};
    for (const auto& c : cases)
        EXPECT_EQ(GString::capacityFor(c.length), c.capacity) << c.length;
}

TEST(GString, KeepsEmbeddedNulBytes)
{
    const char bytes[10] = {'a', 'b', 0, 'c', 'd', 'e', 'f', 0, 'g', 'h'};
    GString s(bytes, 10);
    EXPECT_EQ(s.getLength(), 10);
    // The comparison passes the length, because reading the text as a C string would stop at the
    // NUL at index 2.
    EXPECT_EQ(std::string(s.getCString(), 10), std::string(bytes, 10));
    EXPECT_EQ(s.getCString()[10], '\0');
    GString* copy = s.copy();
    EXPECT_EQ(std::string(copy->getCString(), 10), std::string(bytes, 10));
    delete copy;
}

TEST(GString, ByteAppendsReallocateOnlyAtCapacitySteps)
{
    GString s;
    std::vector<int> reallocatedAt;
    for (int length = 1; length <= 800; ++length) {
        // A changed buffer address is what shows that the append moved the text to a new block.
        const char* before = s.getCString();
        s.append('x');
        if (s.getCString() != before)
            reallocatedAt.push_back(length);
    }
    std::vector<int> expected;
    // At length 8 the NUL needs a ninth byte, and the same happens at each further multiple of 8.
    // The last small step is at 248; from 256 on the moves come at 256, 512 and 768.
    for (int length = 8; length <= 248; length += 8)
        expected.push_back(length);
    for (int length = 256; length <= 800; length += 256)
        expected.push_back(length);
    EXPECT_EQ(reallocatedAt, expected);
    EXPECT_EQ(s.getLength(), 800);
}

TEST(GString, AppendFormsDeleteAndClear)
{
    GString s("ab");
    GString tail("fg");
    // The count of 1 takes just the "e" from "exyz". The chaining works because append gives back
    // the string itself.
    s.append('c')->append("d")->append("exyz", 1)->append(&tail);
    EXPECT_STREQ(s.getCString(), "abcdefg");
    s.del(2, 3);
    EXPECT_STREQ(s.getCString(), "abfg");
    EXPECT_EQ(s.getLength(), 4);
    // An empty count, a start past the end and a negative start all leave the text alone. A count
    // that runs past the end, as in the next deletion, is cut to what is there.
    s.del(1, 0)->del(9, 2)->del(-1, 2);
    EXPECT_STREQ(s.getCString(), "abfg");
    s.del(2, 100);
    EXPECT_STREQ(s.getCString(), "ab");
    std::string big(300, 'q');
    s.append(big.c_str());
    // The string holds 2 + 300 = 302 characters, and removing the first 290 takes "ab" and 288 of
    // the q's.
    s.del(0, 290);
    EXPECT_EQ(s.getLength(), 12);
    EXPECT_EQ(std::string(s.getCString()), std::string(12, 'q'));
    s.clear();
    EXPECT_EQ(s.getLength(), 0);
    EXPECT_STREQ(s.getCString(), "");
}

TEST(GHash, GrowsAtTheEighthEntryAndKeepsEveryKey)
{
    // Passing true makes the table the owner of its keys, which is why they are allocated with new
    // and not deleted here. The values stay with the test.
    GHash hash(true);
    std::vector<int> values(20);
    for (int i = 0; i < 7; ++i)
        hash.add(new GString(("key" + std::to_string(i)).c_str()), &values[std::size_t(i)]);
    // Seven entries still fit in 7 buckets. The table then grows to twice its size plus one, 15
    // and later 31, and the entries must be placed anew because their bucket depends on the size.
    EXPECT_EQ(hash.getBucketCount(), 7);
    hash.add(new GString("key7"), &values[7]);
    EXPECT_EQ(hash.getBucketCount(), 15);
    for (int i = 8; i < 20; ++i)
        hash.add(new GString(("key" + std::to_string(i)).c_str()), &values[std::size_t(i)]);
    EXPECT_EQ(hash.getBucketCount(), 31);
    EXPECT_EQ(hash.getLength(), 20);
    for (int i = 0; i < 20; ++i) {
        // A fresh key object with the same text must find the entry, so keys are compared by
        // content and not by address.
        GString key(("key" + std::to_string(i)).c_str());
        EXPECT_EQ(hash.lookup(&key), &values[std::size_t(i)]) << i;
    }
}

TEST(GHash, HashOfTheEmptyKeyIsZero)
{
    EXPECT_EQ(GHash::hash("", 0), 0u);
    // The hash multiplies by 17 before adding the next byte: 97 * 17 + 98 = 1747.
    EXPECT_EQ(GHash::hash("ab", 2), 97u * 17 + 98);
}

TEST(GHash, RemoveGivesTheValueAndDeletesOwnedKeys)
{
    int a = 1, b = 2;
    GHash hash(true);
    hash.add(new GString("a"), &a);
    hash.add(new GString("b"), &b);
    EXPECT_EQ(hash.remove("absent"), nullptr);
    EXPECT_EQ(hash.getLength(), 2);
    GString key("a");
    EXPECT_EQ(hash.remove(&key), &a);
    EXPECT_EQ(hash.lookup("a"), nullptr);
    EXPECT_EQ(hash.lookup("b"), &b);
    EXPECT_EQ(hash.getLength(), 1);
    // Leak checking shows that the removed and the remaining keys are deleted.
}

TEST(GHash, DuplicateKeysResolveToTheLatest)
{
    int first = 1, second = 2;
    GString k1("k"), k2("k");
    // The keys are local objects, so the table must not own them. It is declared after them and is
    // therefore destroyed first.
    GHash hash(false);
    hash.add(&k1, &first);
    hash.add(&k2, &second);
    EXPECT_EQ(hash.lookup("k"), &second);
    // Removal takes only the latest entry, and the earlier one with the same key becomes visible
    // again.
    EXPECT_EQ(hash.remove("k"), &second);
    EXPECT_EQ(hash.lookup("k"), &first);
}

TEST(GHash, IterationVisitsEveryEntryAndEndsWithANullIterator)
{
    GHash empty;
    GHashIter* iter;
    GString* key;
    void* value;
    empty.startIter(&iter);
    // On reaching the end, getNext returns 0 and sets the iterator to null, so a completed loop
    // needs no killIter.
    EXPECT_EQ(empty.getNext(&iter, &key, &value), 0);
    EXPECT_EQ(iter, nullptr);

    GHash hash(true);
    int values[10];
    for (int i = 0; i < 10; ++i)
        hash.add(new GString(std::to_string(i).c_str()), &values[i]);
    hash.startIter(&iter);
    int seen = 0;
    while (hash.getNext(&iter, &key, &value)) {
        int i = std::stoi(key->getCString());
        EXPECT_EQ(value, &values[i]);
        // One bit per value: ten entries set bits 0 to 9, which is 0x3FF.
        seen |= 1 << i;
    }
    EXPECT_EQ(seen, 0x3FF);
    EXPECT_EQ(iter, nullptr);

    hash.startIter(&iter);
    EXPECT_EQ(hash.getNext(&iter, &key, &value), 1);
    // An iteration given up before its end has to be closed with killIter, since getNext has not
    // yet disposed of the iterator.
    hash.killIter(&iter);
    EXPECT_EQ(iter, nullptr);
}

TEST(GList, GrowsAndKeepsOrder)
{
    GList list;
    int items[40];
    // append gives the new length, so the item just added sits at the returned value minus one.
    // Reading at an index equal to the length gives null.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(list.append(&items[i]), i + 1);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(list.get(i), &items[i]);
    EXPECT_EQ(list.get(40), nullptr);
}

TEST(PrefilterError, TextCarriesTheCodeInEightCharacters)
{
    PrefilterError error(-8, "Gfx:Something.");
    // The minus sign counts towards the eight characters, which leaves seven digits for the 8.
    EXPECT_STREQ(error.GetText(), "-0000008 , Gfx:Something.\n");
    EXPECT_EQ(error.GetCode(), -8);
    std::string longMessage(5000, 'm');
    PrefilterError cut(-3, longMessage.c_str());
    // A message that is too long is cut so that the whole text, code included, is exactly
    // maxTextLength characters. The code is unaffected.
    EXPECT_EQ(std::string(cut.GetText()).size(), std::size_t(PrefilterError::maxTextLength));
    EXPECT_EQ(cut.GetCode(), -3);
    try {
        ThrowPrefilterError(-17, "Lexer:%s %d.", "x", 5);
        // Reached only if the call returns normally, which would mean that nothing was thrown.
        FAIL();
    } catch (const PrefilterError& raised) {
        EXPECT_STREQ(raised.what(), "-0000017 , Lexer:x 5.\n");
    }
}
