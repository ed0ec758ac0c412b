// The limited text field: its length and character rules hold for typing and for set texts, and its
// delegate hears only accepted texts.
#include <tessel/QBLimitTextField.h>
#include <tessel/QBString.h>

#include <gtest/gtest.h>

namespace {

// Puts texts into the limited field both ways, as typing through replaceText and as a set value
// through setStringValue, and expects the same shortened result. The recorder notes the field's
// text at each change call, so it shows what the delegate could read at that moment. A small table
// for Base64 encoding follows, independent of the field.
class Recorder : public platform::ui::TextFieldDelegate {
public:
    void controlTextDidChange(platform::ui::TextField& field) override { seen.push_back(field.stringValue()); }
    std::vector<std::string> seen;
};

TEST(QBLimitTextField, RefusesCharactersOverTheLimitAndOutsideTheSet)
{
    struct Case {
        std::optional<std::size_t> maxLength;
        const char* characters;
        const char* typed;
        const char* shown;
    };
    // Refused characters are dropped one by one and the rest kept: "2a5x5" becomes "255". An empty
    // set allows every character. The limit counts characters and not bytes: with limit 2 the
    // third text keeps two characters, which take three bytes in UTF-8.
    const Case cases[] = {
        { 20, "", "012345678901234567890", "01234567890123456789" },
        { 3, "0123456789", "2a5x5", "255" },
        { 3, "0123456789", "1234", "123" },
        { 64, "", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9" },
        { 2, "", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t" },
        { std::nullopt, "", "anything at all", "anything at all" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto field = std::make_shared<QBLimitTextField>();
        auto recorder = std::make_shared<Recorder>();
        field->setLimitDelegate(recorder);
        if (c.maxLength)
            field->setMaxLength(*c.maxLength);
        field->setInputCharacterSet(c.characters);
        ASSERT_TRUE(field->replaceText(c.typed));
        EXPECT_EQ(field->stringValue(), c.shown);
        // One replaceText is one change call, however many characters were refused.
        ASSERT_EQ(recorder->seen.size(), 1u);
        EXPECT_EQ(recorder->seen.back(), c.shown) << "the delegate hears the accepted text";
        field->setStringValue(c.typed);
        EXPECT_EQ(field->stringValue(), c.shown);
    }
}

TEST(QBString, Base64EncodedString)
{
    // The lengths cover each padding: one leftover byte ends in "==", two in "=", and a full group
    // of three in none.
    const std::pair<const char*, const char*> cases[] = { { "", "" }, { "f", "Zg==" }, { "fo", "Zm8=" }, { "foo", "Zm9v" },
        { "secret99", "c2VjcmV0OTk=" } };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(QBString::base64EncodedString(text), encoded) << text;
}

} // namespace
