// A modal question with a title, a message and up to three buttons. showAlertPanelWithResult() tells
// which button was pressed; showAlertPanel() calls the hook of that button instead, for subclasses that
// react there. Missing titles are skipped, so the buttons shift up: the index reported is that of the
// button shown. Main thread only; running blocks until the user answers.
#pragma once

#include <calderin/CDRXV2Exception.h>

#include <platform/core/Object.h>

#include <cstdint>
#include <optional>
#include <string>

class CDRXV2AlertPanel : public platform::Object {
public:
    enum : std::uint32_t { kWarningAlertStyle = 0, kInformationalAlertStyle = 1, kCriticalAlertStyle = 2 };

    CDRXV2AlertPanel() { initializeClass_CDRXAlertPanel(); }
    ~CDRXV2AlertPanel() override { cleanUpClass_CDRXAlertPanel(); }

    // EventHandlerMethod: stores the style and the texts, replacing earlier ones.
    OSStatus onInitialize(std::uint32_t alertPanelType, std::optional<std::string> panelTitle,
        std::optional<std::string> panelMessage, std::optional<std::string> buttonTitleOK,
        std::optional<std::string> buttonTitleCancel, std::optional<std::string> buttonTitleOther);

    // ShowPanelMethod
    // 0, 1 or 2 for the first, second or third button shown; -1 for any other answer, a style outside
    // 0 to 2 (nothing is shown) or a failure.
    std::int32_t showAlertPanelWithResult();
    // The hook of the button pressed; -50 for any other result or a failing hook.
    OSStatus showAlertPanel();
    // The platform's answer (1000, 1001, 1002 for the first to third button); -1 on failure.
    std::int32_t runModalAlertWithStyle(std::uint32_t style);

    // ResultActionMethod: the base does nothing.
    virtual OSStatus resultOKAction() { return kDRXNoErr; }
    virtual OSStatus resultCancelAction() { return kDRXNoErr; }
    virtual OSStatus resultOtherAction() { return kDRXNoErr; }

protected:
    void initializeClass_CDRXAlertPanel();
    void cleanUpClass_CDRXAlertPanel() { initializeClass_CDRXAlertPanel(); }

private:
    std::uint32_t mAlertPanelType = kWarningAlertStyle;
    std::optional<std::string> mPanelTitleP;
    std::optional<std::string> mPanelMessageP;
    std::optional<std::string> mOKButtonTitleP;
    std::optional<std::string> mCancelButtonTitleP;
    std::optional<std::string> mOtherButtonTitleP;
};
