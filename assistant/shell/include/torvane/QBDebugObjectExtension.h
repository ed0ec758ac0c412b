// Typed test-mode settings of the setup assistant, and the per-page settings "Show", "Operation" and
// "Result" that let a tester skip pages and replace a page's choice or outcome.
//
// Per-page answers outside test mode are always "show" and -1. The global accessors read the settings
// whenever asked; callers that must act only in test mode ask isDebugMode() first.
#pragma once

#include <tessel/QBDebugObject.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QBDebugObjectExtension {
public:
    explicit QBDebugObjectExtension(std::shared_ptr<const QBDebugObject> object);
    // Over QBDebugObject::sharedObject().
    static QBDebugObjectExtension shared();

    // The sequence the page sequencer shows now; the sequencer installs it (-1 without one).
    static void setCurrentSequenceProvider(std::function<std::int64_t()> provider);
    static std::int64_t currentSequence();

    bool isDebugMode() const;

    // The page name of a sequence number; nothing for 16, 46, 48 to 51 and 71 on.
    static std::optional<std::string> viewNameWithSequence(std::int64_t sequence);

    bool willSkipView(std::int64_t sequence) const;
    bool willSkipCurrentView() const;
    // "Show" of the page, YES when the page or the key is absent (whether or not in test mode).
    bool isShowViewWithViewName(std::string_view name) const;
    std::int64_t operation(std::int64_t sequence) const;
    std::int64_t currentOperation() const;
    std::int64_t result(std::int64_t sequence) const;
    std::int64_t currentResult() const;

    std::optional<std::string> cdPath() const;
    std::optional<std::string> languageCode() const;
    bool requestAuthorization() const;
    bool useLegacyAuthentication() const;
    bool loggingWithGoogleAnalytics() const;
    bool uninstallHelperToolWhenTerminated() const;
    std::optional<std::string> wispelPath() const;
    std::optional<std::string> tqDeviceID() const;
    std::optional<std::string> tqSerialID() const;
    std::optional<std::string> tqAgentURL() const;
    bool showTQEnquete() const;

private:
    std::optional<std::string> textForKey(std::string_view key) const;
    bool boolForKey(std::string_view key, bool fallback) const;
    // The page's integer setting, -1 outside test mode, for a page without a name or an absent key.
    std::int64_t pageInteger(std::int64_t sequence, std::string_view key) const;

    std::shared_ptr<const QBDebugObject> m_object;
};
