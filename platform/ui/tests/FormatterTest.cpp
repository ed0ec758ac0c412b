// A text field's formatter: refused keystrokes beep and keep the text or show a replacement; the end of
// editing may rewrite the text before the delegate hears of it.
#include <platform/ui/Formatter.h>
#include <platform/ui/TextField.h>

#include <gtest/gtest.h>

namespace {

using namespace platform::ui;

// Digits only; "0" is replaced by "1"; the end of editing doubles the text.
class DigitsFormatter : public Formatter {
public:
    bool isPartialStringValid(const std::string& partial, std::optional<std::string>& replacement) override
    {
        if (partial == "0") {
            replacement = "1";
            return false;
        }
        return partial.find_first_not_of("0123456789") == std::string::npos;
    }
    std::string stringForEndOfEditing(const std::string& text) override { return text + text; }
};

class EndWatcher : public TextFieldDelegate {
public:
    void controlTextDidChange(TextField& field) override { changes.push_back(field.stringValue()); }
    void controlTextDidEndEditing(TextField& field, TextMovement movement) override
    {
        ended = field.stringValue();
        endMovement = movement;
    }
    std::vector<std::string> changes;
    std::string ended;
    TextMovement endMovement = TextMovement::Other;
};

TEST(Formatter, RefusedKeystrokesBeepAndKeepTheTextOrShowTheReplacement)
{
    TextField field({ 0, 0, 80, 20 });
    auto watcher = std::make_shared<EndWatcher>();
    field.setDelegate(watcher);
    field.setFormatter(std::make_shared<DigitsFormatter>());
    const auto beeps = beepCount();

    EXPECT_TRUE(field.typeText("12"));
    EXPECT_FALSE(field.typeText("x"));
    EXPECT_EQ(field.stringValue(), "12");
    EXPECT_EQ(beepCount(), beeps + 1);
    EXPECT_FALSE(field.replaceText("0"));
    EXPECT_EQ(field.stringValue(), "1") << "the replacement";
    EXPECT_EQ(beepCount(), beeps + 2);
    EXPECT_EQ(watcher->changes, (std::vector<std::string> { "12", "1" }));

    field.endEditing(TextMovement::Return);
    EXPECT_EQ(field.stringValue(), "11");
    EXPECT_EQ(watcher->ended, "11") << "the delegate sees the rewritten text";
    EXPECT_EQ(static_cast<int>(watcher->endMovement), 16);
}

} // namespace
