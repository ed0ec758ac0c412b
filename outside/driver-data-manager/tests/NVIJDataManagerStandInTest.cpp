// The stand-in driver data manager answers from its fixture and keeps its results until released.
#include <nvijdm/NVIJDataManagerStandIn.h>

#include <platform/core/Value.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using platform::Value;

// Every message here goes through a block made this way. The header's size is that of the whole
// block type, not of the header alone, and fields not set stay zero, so a result pointer starts
// out null. The context is null only for the initialize message, which fills it in.
template <class Block> Block makeBlock(void* context)
{
    Block block {};
    block.header.size = sizeof block;
    block.header.version = kNVIJDMBlockVersion;
    block.header.context = context;
    return block;
}

// Gives each test its own context, opened on the C208 fixture file and closed again afterwards.
class StandInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixture object set in process would outlive the test that set it, so it is dropped
        // before the file is named in the environment.
        NVIJDMStandIn_SetFixture(nullptr);
        ::setenv("NVIJ_DATAMANAGER_FIXTURE", SUITE_SOURCE_DIR "/outside/driver-data-manager/tests/fixtures/C208.plist", 1);
        auto open = makeBlock<NVIJDMInitializeBlock>(nullptr);
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_EQ(SendMessageToCoreDataManager(kNVIJDMInitialize, &open, 0), 0);
        m_context = open.header.context;
        ASSERT_NE(m_context, nullptr);
    }
    void TearDown() override
    {
        auto close = makeBlock<NVIJDMHeaderBlock>(m_context);
        EXPECT_EQ(SendMessageToCoreDataManager(kNVIJDMTerminate, &close, 0), 0);
        ::unsetenv("NVIJ_DATAMANAGER_FIXTURE");
    }
    // Reads an option's current choice, or "<failed>" when the message answers non-zero. The block
    // holds a plain pointer to the key, so keyText has to live until the release has been sent.
    std::string choice(const char* key)
    {
        auto keyText = Value::string(key);
        auto block = makeBlock<NVIJDMKeyObjectBlock>(m_context);
        block.key = keyText.object();
        if (SendMessageToCoreDataManager(kNVIJDMGetData, &block, 0) != 0)
            return "<failed>";
        // The text is taken out before the release, because the object in the block is only lent
        // until then.
        auto result = Value::retained(static_cast<platform::Object*>(block.object)).asString();
        SendMessageToCoreDataManager(kNVIJDMGetData | kNVIJDMReleaseBit, &block, 0);
        return result;
    }
    void* m_context = nullptr;
};

TEST_F(StandInTest, ReadsTheFixtureFileAndFollowsLinksOfAChange)
{
    EXPECT_EQ(choice("NVIJ_Qual"), "2");
    auto key = Value::string("NVIJ_Medi");
    auto glossy = Value::string("5");
    auto set = makeBlock<NVIJDMKeyObjectBlock>(m_context);
    set.key = key.object();
    set.object = glossy.object();
    // Media "5" is linked to quality "3", so setting one option moves both: NVIJ_Qual goes from
    // "2" to "3" without being set itself.
    ASSERT_EQ(SendMessageToCoreDataManager(kNVIJDMSetData, &set, 0), 0);
    EXPECT_EQ(choice("NVIJ_Medi"), "5");
    EXPECT_EQ(choice("NVIJ_Qual"), "3");

    auto changed = makeBlock<NVIJDMObjectBlock>(m_context);
    ASSERT_EQ(SendMessageToCoreDataManager(kNVIJDMGetChangedOptions, &changed, 0), 0);
    // Only the option that followed the link is listed; NVIJ_Medi, which the caller set itself, is
    // not.
    EXPECT_EQ(Value::retained(static_cast<platform::Object*>(changed.object)), Value::array({ "NVIJ_Qual" }));
    SendMessageToCoreDataManager(kNVIJDMGetChangedOptions | kNVIJDMReleaseBit, &changed, 0);

    // NVIJ_Deft acts as a command rather than a choice: setting it takes NVIJ_Medi back to "0" and
    // NVIJ_Qual back to "2". The same block serves again, since only its key and object differ.
    auto reset = Value::string("NVIJ_Deft");
    auto empty = Value::string("");
    set.key = reset.object();
    set.object = empty.object();
    ASSERT_EQ(SendMessageToCoreDataManager(kNVIJDMSetData, &set, 0), 0);
    EXPECT_EQ(choice("NVIJ_Medi"), "0");
    EXPECT_EQ(choice("NVIJ_Qual"), "2");
}

TEST_F(StandInTest, KeepsResultsUntilTheBlockIsReleased)
{
    auto block = makeBlock<NVIJDMObjectBlock>(m_context);
    ASSERT_EQ(SendMessageToCoreDataManager(kNVIJDMGetPrintingData, &block, 0), 0);
    // The count is of blocks not yet released: one after the answer, none after the same code is
    // sent with the release bit and the same block.
    EXPECT_EQ(NVIJDMStandIn_LentBlocks(), 1u);
    auto* lent = static_cast<platform::Object*>(block.object);
    EXPECT_TRUE(Value::retained(lent).isDictionary());
    SendMessageToCoreDataManager(kNVIJDMGetPrintingData | kNVIJDMReleaseBit, &block, 0);
    EXPECT_EQ(NVIJDMStandIn_LentBlocks(), 0u);
}

TEST_F(StandInTest, RefusesUnknownContextsVersionsAndAbsentOptions)
{
    EXPECT_EQ(choice("NVIJ_Nope"), "<failed>");
    auto stale = makeBlock<NVIJDMHeaderBlock>(reinterpret_cast<void*>(0x10));
    EXPECT_NE(SendMessageToCoreDataManager(kNVIJDMSaveGlobalData, &stale, 0), 0);
    // Context and size are right here, so the version alone causes the refusal; below, the message
    // code alone does.
    auto badVersion = makeBlock<NVIJDMHeaderBlock>(m_context);
    badVersion.header.version = 1;
    EXPECT_NE(SendMessageToCoreDataManager(kNVIJDMSaveGlobalData, &badVersion, 0), 0);
    auto unknown = makeBlock<NVIJDMHeaderBlock>(m_context);
    EXPECT_NE(SendMessageToCoreDataManager(4242, &unknown, 0), 0);
    EXPECT_NE(SendMessageToCoreDataManager(kNVIJDMSaveGlobalData, nullptr, 0), 0);
}

// A plain TEST, because StandInTest's SetUp would provide a fixture and open a context.
TEST(StandInOpen, FailsWithoutAnyFixture)
{
    NVIJDMStandIn_SetFixture(nullptr);
    ::unsetenv("NVIJ_DATAMANAGER_FIXTURE");
    auto open = makeBlock<NVIJDMInitializeBlock>(nullptr);
    EXPECT_NE(SendMessageToCoreDataManager(kNVIJDMInitialize, &open, 0), 0);
    // A failed open leaves the context null, so there is nothing to terminate.
    EXPECT_EQ(open.header.context, nullptr);
}

} // namespace

namespace {

TEST(StandInStatus, ConvertsPrinterEntriesByItsTableAndRecordsTheHandedOverData)
{
    // Media rows are keyed by the medium's code, PaperPath rows by both path numbers joined with a
    // dot: PaperPath_m1 "3" and PaperPath_m2 "0" find "3.0".
    auto fixture = Value::dictionary({ { "StatusConversion",
        Value::dictionary({ { "Media", Value::dictionary({ { "20", Value::dictionary({ { "NVIJ_Medi", "5" } }) } }) },
            { "PaperPath",
                Value::dictionary({ { "3.0",
                    Value::dictionary({ { "NVIJ_FdSo", "16" }, { "PaperSources", Value::array({ "14", "15" }) } }) } }) } }) } });
    NVIJDMStandIn_SetFixture(fixture.object());
    auto open = makeBlock<NVIJDMInitializeBlock>(nullptr);
    ASSERT_EQ(SendMessageToCoreDataManager(kNVIJDMInitialize, &open, 0), 0);
    void* context = open.header.context;

    auto entries = Value::array({ Value::dictionary({ { "PaperPath_m1", "3" }, { "PaperPath_m2", "0" }, { "Media", "20" } }),
        Value::dictionary({ { "PaperPath_m1", "2" }, { "PaperPath_m2", "0" }, { "Media", "99" } }) });
    auto convert = makeBlock<NVIJDMKeyObjectBlock>(context);
    convert.key = entries.object();
    ASSERT_EQ(SendMessageToCoreDataManager(kNVIJDMGetPrinterStatusData, &convert, 0), 0);
    auto converted = Value::retained(static_cast<platform::Object*>(convert.object));
    ASSERT_TRUE(converted.isArray());
    ASSERT_EQ(converted.size(), 2u) << "one answer per entry, in order";
    EXPECT_EQ(converted.at(0).get("NVIJ_Medi").toString(), "5");
    EXPECT_EQ(converted.at(0).get("NVIJ_FdSo").toString(), "16");
    EXPECT_EQ(converted.at(0).get("PaperSources").size(), 2u);
    // The two kinds of gap differ. NVIJ_Size and NVIJ_Medi read "InvalidDataValue" when no row
    // gives them, while NVIJ_FdSo is simply absent, as for the second entry, whose path "2.0" has
    // no row.
    EXPECT_EQ(converted.at(0).get("NVIJ_Size").toString(), "InvalidDataValue");
    EXPECT_EQ(converted.at(1).get("NVIJ_Medi").toString(), "InvalidDataValue") << "a medium without entry";
    EXPECT_TRUE(converted.at(1).get("NVIJ_FdSo").isNull());
    SendMessageToCoreDataManager(kNVIJDMGetPrinterStatusData | kNVIJDMReleaseBit, &convert, 0);

    auto notAList = Value::string("x");
    // A fresh block, so that the pointer to the answer just released is not sent again.
    convert = makeBlock<NVIJDMKeyObjectBlock>(context);
    convert.key = notAList.object();
    EXPECT_NE(SendMessageToCoreDataManager(kNVIJDMGetPrinterStatusData, &convert, 0), 0);

    auto status = Value::dictionary({ { "Roll1MediaID", std::int64_t(5) }, { "Roll1Width", 8640.0 } });
    auto hand = makeBlock<NVIJDMKindObjectBlock>(context);
    hand.kind = 0;
    hand.object = status.object();
    ASSERT_EQ(SendMessageToCoreDataManager(kNVIJDMSetPrinterStatusData, &hand, 0), 0);
    status.set("Roll1Width", 1.0);
    // Kind 0 is recorded under "PrinterStatus0" in the fixture dictionary itself, which is why the
    // test can read it there. Changing the caller's dictionary to 1.0 afterwards leaves the
    // recorded 8640.0 alone.
    EXPECT_EQ(fixture.get("PrinterStatus0").get("Roll1Width").toReal(), 8640.0) << "a copy, as handed over";

    auto close = makeBlock<NVIJDMHeaderBlock>(context);
    EXPECT_EQ(SendMessageToCoreDataManager(kNVIJDMTerminate, &close, 0), 0);
    // The fixture is shared by the whole process and would otherwise carry over into later tests.
    NVIJDMStandIn_SetFixture(nullptr);
}

} // namespace

namespace {

// The feed's allowed choices follow the paper source: none on the roll, the fixed ones elsewhere, and a
// change of source names the feed among the changed options.
TEST(StandInRanges, AllowedChoicesFollowTheChoiceOfTheOptionTheyDependOn)
{
    // "Option" names the governing option and "Choices" maps its choices to the allowed list. A
    // source without a row there, such as "1" or "3", falls back to the list in "Ranges".
    auto fixture = Value::dictionary({ { "Defaults", Value::dictionary({ { "NVIJ_PSrc", "1" }, { "NVIJ_FdSo", "1" } }) },
        { "Ranges", Value::dictionary({ { "NVIJ_FdSo", Value::array({ "1", "3" }) } }) },
        { "RangesByChoice",
            Value::dictionary({ { "NVIJ_FdSo",
                Value::dictionary({ { "Option", "NVIJ_PSrc" },
                    { "Choices", Value::dictionary({ { "11", Value::array() }, { "7", Value::array({ "3" }) } }) } }) } }) } });
    NVIJDMStandIn_SetFixture(fixture.object());
    auto open = makeBlock<NVIJDMInitializeBlock>(nullptr);
    ASSERT_EQ(SendMessageToCoreDataManager(kNVIJDMInitialize, &open, 0), 0);
    void* context = open.header.context;
    // Takes the message code so that one reader serves both range messages. It returns a value,
    // which rules out the ASSERT macros inside it.
    auto read = [&](std::uint32_t code, const char* key) {
        auto keyText = Value::string(key);
        auto block = makeBlock<NVIJDMKeyObjectBlock>(context);
        block.key = keyText.object();
        EXPECT_EQ(SendMessageToCoreDataManager(code, &block, 0), 0);
        auto range = Value::retained(static_cast<platform::Object*>(block.object));
        SendMessageToCoreDataManager(code | kNVIJDMReleaseBit, &block, 0);
        // No object and an empty list both mean that nothing is allowed, so they compare as equal.
        return range.isNull() ? Value::array() : range;
    };
    const struct {
        const char* source;
        Value allowed;
    } cases[] = { { "1", Value::array({ "1", "3" }) }, { "11", Value::array() }, { "7", Value::array({ "3" }) },
        { "3", Value::array({ "1", "3" }) } };
    // The cases share one context and their order matters: from "11" on, each source changes the
    // list left by the one before, {1,3} to {} to {3} to {1,3}, so the feed is reported as changed
    // each time.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        auto key = Value::string("NVIJ_PSrc");
        auto source = Value::string(c.source);
        auto set = makeBlock<NVIJDMKeyObjectBlock>(context);
        set.key = key.object();
        set.object = source.object();
        ASSERT_EQ(SendMessageToCoreDataManager(kNVIJDMSetData, &set, 0), 0);
        EXPECT_EQ(read(kNVIJDMGetDataRange, "NVIJ_FdSo"), c.allowed);
        EXPECT_EQ(read(kNVIJDMGetAllDataRange, "NVIJ_FdSo"), Value::array({ "1", "3" })) << "every choice it knows";
        // The first case sets the source to its default "1" again, which changes nothing, so no
        // changed option is expected of it.
        if (std::string(c.source) != "1")
            EXPECT_EQ(fixture.get("ChangedOptions"), Value::array({ "NVIJ_FdSo" }));
    }

    auto close = makeBlock<NVIJDMHeaderBlock>(context);
    EXPECT_EQ(SendMessageToCoreDataManager(kNVIJDMTerminate, &close, 0), 0);
    NVIJDMStandIn_SetFixture(nullptr);
}

} // namespace
