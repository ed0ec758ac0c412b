// What the large-format printer-status controls share: the pane object and controller they belong to
// (for a control of a dialog, the dialog's panel object is the pane's) and a localized title.
#pragma once

#include <calderin/CDRXV2Control.h>
#include <calderin/CDRXV2ControlContainer.h>
#include <calderin/CDRXV2LFPV2_PrintSettingPanelObject.h>
#include <calderin/CDRXV2LocalizeManager.h>
#include <calderin/CDRXV2PDEDataManager.h>
#include <calderin/CDRXV2PDEViewController.h>

#include <optional>
#include <string>
#include <string_view>

namespace lfp_status {

template <class Panel> Panel* panelObjectOf(const CDRXV2Control& control)
{
    auto* container = control.getControlContainer();
    return container ? dynamic_cast<Panel*>(container->getPDEPanelObject()) : nullptr;
}

inline CDRXV2PDEViewController* viewControllerOf(const CDRXV2Control& control)
{
    auto* container = control.getControlContainer();
    return container ? container->getPDEViewController() : nullptr;
}

// The localized title of the key; none when the lookup fails.
inline std::optional<std::string> localizedTitle(const CDRXV2Control& control, std::string_view key)
{
    auto* model = control.getPDEDataManager();
    auto* localize = model ? model->getLocalizeManager() : nullptr;
    std::string title;
    if (!localize || localize->getLocalizeTitleStringByPPDOption(key, &title, nullptr) != kDRXNoErr)
        return std::nullopt;
    return title;
}

// The refresh reasons the large-format pane objects keep for their status controls.
inline constexpr std::int32_t kReasonNormal = 0;
inline constexpr std::int32_t kReasonStatusRetrieved = 2;
inline constexpr std::int32_t kReasonStoppedByUser = 3;

} // namespace lfp_status
