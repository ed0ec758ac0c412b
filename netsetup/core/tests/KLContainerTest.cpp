// Owning list and string-key collection.
#include <netsetup/core/TKLObjectList.h>
#include <netsetup/core/TKLStringKeyCollection.h>

#include <gtest/gtest.h>

#include <testing/netsetup/KLTestSupport.h>

#include <string>
#include <vector>

namespace {

struct Item {
    std::string value;
    static int live;
    Item() { ++live; }
    explicit Item(std::string v) : value(std::move(v)) { ++live; }
    Item(const Item&) = delete;
    Item& operator=(const Item& other)
    {
        value = other.value;
        return *this;
    }
    ~Item() { --live; }
};
int Item::live = 0;

class ItemList : public TKLObjectList<Item> {
public:
    ~ItemList() override { RemoveAll(); }
    void onDelete(Item* item) override { delete item; }
    Item* onNew() override { return new Item; }
};

class ItemCollection : public TKLStringKeyCollection<Item> {
public:
    ~ItemCollection() override { RemoveAll(); }
    void onDelete(Item* item) override { delete item; }
    Item* onNew(const CKLString&) override { return new Item; }
};

std::vector<std::string> values(ItemList& list)
{
    std::vector<std::string> out;
    for (auto it = list.Iterator(); !it.IsDone(); it.Next())
        out.push_back(it.Current()->value);
    return out;
}

std::vector<std::string> values(ItemCollection& collection)
{
    std::vector<std::string> out;
    for (auto it = collection.Iterator(); !it.IsDone(); it.Next())
        out.push_back(it.Current()->value);
    return out;
}

} // namespace

TEST(KLObjectList, InsertRemoveAndCopy)
{
    {
        ItemList list;
        list.Add(new Item("b"));
        list.Add(new Item("c"));
        list.Insert(-5, new Item("a"));
        list.Insert(7, new Item("d"));
        EXPECT_EQ(values(list), (std::vector<std::string>{"a", "b", "c", "d"}));
        EXPECT_EQ(list.GetCount(), 4);
        Item stranger;
        EXPECT_EQ(list.GetIndex(&stranger), -1);
        EXPECT_EQ(list.GetIndex(list.GetAt(2)), 2);
        expectRaise<EKLInvalidParamException>([&] { list.GetAt(4); });
        expectRaise<EKLInvalidParamException>([&] { list.RemoveAt(-1); });
        list.Change(0, 3);
        EXPECT_EQ(values(list), (std::vector<std::string>{"d", "b", "c", "a"}));
        list.RemoveAt(1);
        auto it = list.Iterator();
        it.Next();
        list.Erase(it);
        EXPECT_EQ(it.Current()->value, "a");
        EXPECT_EQ(values(list), (std::vector<std::string>{"d", "a"}));
        auto done = list.Iterator();
        while (!done.IsDone())
            done.Next();
        list.Erase(done);
        EXPECT_EQ(list.GetCount(), 2);

        ItemList copy;
        copy.Add()->value = "old";
        copy = list;
        EXPECT_EQ(values(copy), (std::vector<std::string>{"d", "a"}));
        EXPECT_NE(copy.GetAt(0), list.GetAt(0));
        expectRaise<EKLNullObjectException>([&] { copy.onAppend(nullptr); });
    }
    EXPECT_EQ(Item::live, 0);
}

TEST(KLStringKeyCollection, KeysOrderAndCopies)
{
    {
        ItemCollection c;
        c.Add("x")->value = "0";
        c.Add("y")->value = "1";
        c.Add("z")->value = "2";
        Item* fourth = c.Add("");
        EXPECT_EQ(c.GetAt("3"), fourth);
        c.RemoveAt("y");
        expectRaise<EKLInvalidParamException>([&] { c.Add(""); }); // "3" is taken
        EXPECT_EQ(c.GetCount(), 3);
        EXPECT_EQ(c.GetAt("missing"), nullptr);
        c.RemoveAt("missing");

        Item* first = c.Add("dup", new Item("first"));
        Item* second = c.Add("dup", new Item("second"));
        EXPECT_EQ(c.GetAt("dup"), second);
        EXPECT_EQ(c.GetCount(), 5);
        EXPECT_NE(first, second);
        expectRaise<EKLInvalidParamException>([&] { c.GetAt(5); });
    }
    EXPECT_EQ(Item::live, 0);
    {
        ItemCollection left;
        left.Add("b")->value = "left b";
        left.Add("c")->value = "c";
        ItemCollection right;
        right.Add("a")->value = "a";
        right.Add("b")->value = "right b";
        left.Append(right);
        EXPECT_EQ(values(left), (std::vector<std::string>{"right b", "c", "a"}));
        ItemCollection copy;
        copy.Add("gone");
        copy.Set(right);
        EXPECT_EQ(values(copy), (std::vector<std::string>{"a", "right b"}));
        EXPECT_EQ(copy.GetAt("gone"), nullptr);
        EXPECT_NE(copy.GetAt("a"), right.GetAt("a"));
        auto it = copy.Iterator();
        copy.Erase(it);
        EXPECT_EQ(copy.GetAt("a"), nullptr);
        EXPECT_EQ(copy.GetCount(), 1);
    }
    EXPECT_EQ(Item::live, 0);
}
