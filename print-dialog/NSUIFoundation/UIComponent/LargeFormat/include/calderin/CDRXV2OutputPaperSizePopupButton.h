// The output-paper popup ("OPapInfo"): its choices are strings "N_text", the number N serving as the
// item's tag, and a choice writes the string itself. Papers numbered 10000 and up follow one separator.
// A choice whose number does not fit an item's tag (32 bits, below the invalid-value tag) is refused: it
// gets neither a table entry nor an item, so it can never stand in for another paper. Main thread only.
#pragma once

#include <calderin/CDRXV2PopupButton.h>

#include <platform/core/Value.h>

#include <optional>
#include <string>

class CDRXV2OutputPaperSizePopupButton : public CDRXV2PopupButton {
public:
    static constexpr std::int64_t kSeparatedChoiceNumber = 10000;

    CDRXV2OutputPaperSizePopupButton() { initializeClass_CDRXOutputPaperSizePopupButton(); }
    ~CDRXV2OutputPaperSizePopupButton() override { cleanUpClass_CDRXOutputPaperSizePopupButton(); }

    // The number a choice string leads with, the text before its first "_" (the whole string without
    // one) read as a number; 0 when it holds none. None for a number that no item's tag can carry.
    static std::optional<std::int64_t> choiceNumber(std::string_view choice);

    // The table from all choices: number (as decimal text) -> choice, the later of two with one number kept.
    OSStatus setupConversionTable();
    const platform::Value& getConversionTableP() const { return mConversionTableP; }
    // None for a value the table does not hold.
    std::optional<std::string> getPPDChoiceFromDataValue(std::int64_t value) const;
    // The invalid value for a choice the table does not hold.
    std::int64_t getDataValueFromPPDChoice(std::string_view choice) const;

    OSStatus onCreateFinish(const SNSControlCreationData& record) override;
    OSStatus setupLocalizeControl() override;
    // The table and the menu again from all choices, then the popup's refresh.
    OSStatus updateControlData(SNSUpdateControlInfo& info) override;
    OSStatus updateControlMenuItem() override;
    OSStatus updateMenuItemState(std::int64_t& valueIndex, std::int64_t& invalidDataValueIndex) override;
    // The selected item's choice; none on any failure.
    std::optional<std::string> getControlStringValue() const;
    // -50 when no item carries the choice's number.
    OSStatus setControlStringValue(std::string_view choice);

    using CDRXV2PopupButton::onClicked;
    // Writes the chosen item's string (never its number) and reports what it changed.
    OSStatus onClicked() override;

private:
    void initializeClass_CDRXOutputPaperSizePopupButton() { mConversionTableP = platform::Value(); }
    void cleanUpClass_CDRXOutputPaperSizePopupButton() { mConversionTableP = platform::Value(); }

    platform::Value mConversionTableP;
};
