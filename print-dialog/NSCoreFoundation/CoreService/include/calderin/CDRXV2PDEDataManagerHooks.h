// What a test double sees of the settings models and may change: each model's named steps (the
// synchronisations, the paper pushes, the helpers' steps) before they run, the print queue a model
// answers for while the host has attached no printer, and the printer-status model a model makes. The
// models are made inside the plug-in from the host's messages, so no caller can hand them these: the
// plug-in has none, and a test puts its own in platform::TestHook, which every model made while it is in
// keeps for its life. Main thread only.
#pragma once

#include <calderin/CDRXV2Exception.h>
#include <calderin/CDRXV2PrinterStatusDataManager.h>

#include <platform/core/Object.h>

#include <optional>
#include <string>
#include <string_view>

class CDRXV2PDEDataManager;

class CDRXV2PDEDataManagerHooks {
public:
    struct StandInPrinter {
        std::string identifier;
        bool isPool = false;
    };

    virtual ~CDRXV2PDEDataManagerHooks() = default;
    // Before the named step of `model` runs; a non-zero answer fails the step with -50.
    virtual OSStatus willRun(const CDRXV2PDEDataManager& model, std::string_view operation) = 0;
    // The queue `model` answers for while no host printer is attached; none: there is no queue.
    virtual std::optional<StandInPrinter> printerWithoutHost(const CDRXV2PDEDataManager& model) = 0;
    // The printer-status model `model` makes in place of its own choice of `kind`; none keeps the choice.
    virtual platform::Ref<CDRXV2PrinterStatusDataManager> makePrinterStatusModel(
        const CDRXV2PDEDataManager& model, CDRXV2PrinterStatusDataManager::Kind kind)
    {
        (void)model;
        (void)kind;
        return nullptr;
    }
};
