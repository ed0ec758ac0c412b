// The help bundle of the driver's market: which help page (anchor) fits a pane or dialog and the
// current settings, and showing it. One short-lived object per help request.
//
// The help viewer is reached through the platform's opener with the address
// "help:anchor?bookID=<book>&anchor=<anchor>"; tests read it from a recording opener.
#pragma once

#include <calderin/CDRXV2Bundle.h>
#include <calderin/CDRXV2SystemMemberAccess.h>

#include <cstdint>
#include <optional>
#include <string>

class CDRXV2PDEHelpBundle : public CDRXV2Bundle, public CDRXV2SystemMemberAccess {
public:
    CDRXV2PDEHelpBundle() { initializeClass_CDRXPDEHelpBundle(); }
    ~CDRXV2PDEHelpBundle() override { cleanUpClass_CDRXPDEHelpBundle(); }

    // EventHandlerMethod: keeps the system, opens the bundle at path 5000 and reads the category.
    OSStatus onInitialize(CDRXV2CocoaPDESystem* system);

    // HelpMethod
    OSStatus initPDEHelpBundle();
    // "NVHelpCategory" of the help bundle, else the model's help category.
    OSStatus setupHelpCategory();
    const std::optional<std::string>& getHelpCategory() const { return mHelpCategoryP; }

    // HelpAnchorMethod: -50 for a type without a help page.
    OSStatus getHelpAnchor(std::uint32_t machinePluginType, std::string& outAnchor);
    OSStatus getHelpAnchorWithDialogType(std::uint32_t dialogType, std::string& outAnchor);
    OSStatus getHelpAnchorAtPrintSetting(std::string& outAnchor);
    OSStatus getHelpAnchorAtColorManagement(std::string& outAnchor);
    OSStatus getHelpAnchorAtExpandMargin(std::string& outAnchor);
    OSStatus getHelpAnchorAtExtensionSetting(std::string& outAnchor);
    OSStatus getHelpAnchorAtPaperConfiguration(std::string& outAnchor);
    OSStatus getHelpAnchorAtRollPaperOption(std::string& outAnchor);
    OSStatus getHelpAnchorAtDuplexSetting(std::string& outAnchor);
    OSStatus getHelpAnchorAtPageLayoutOption(std::string& outAnchor);
    OSStatus getHelpAnchorAtOutputBin(std::string& outAnchor);
    OSStatus getHelpAnchorAtV2PrintSettingOption(std::string& outAnchor);
    OSStatus getHelpAnchorAtV2PageLayoutOption(std::string& outAnchor);
    OSStatus getHelpAnchorAtV2ExtensionSettingOption(std::string& outAnchor);

    // ShowHelpMethod
    OSStatus showHelp(std::uint32_t machinePluginType);
    OSStatus showHelpWithDialogType(std::uint32_t dialogType);
    OSStatus showHelpAtAnchor(const std::string& anchor);

protected:
    OSStatus initializeClass_CDRXPDEHelpBundle();
    OSStatus cleanUpClass_CDRXPDEHelpBundle();

private:
    // The "B" and "LFP" categories choose their anchors by setting.
    bool isSettingCategory() const;
    std::int64_t readSetting(const char* code);

    std::optional<std::string> mHelpCategoryP;
};
