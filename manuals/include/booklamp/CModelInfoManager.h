// The launcher's model: the manual catalogue of the installed printer models and the current model.
//
// Made once per process on first use: it scans the manual folder, builds the catalogue (per model folder:
// its "DeviceID" and its "ManualButtonInfoArray"), picks the current model (a newly installed one, else
// the one last chosen, else the last folder name) and records the catalogue in the user defaults so the
// next start can tell new models. The catalogue is never rebuilt during the run. Main thread only.
#pragma once

#include <platform/core/Value.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class CModelInfoManager {
public:
    static constexpr std::string_view modelInfoRecordKey = "ModelInfoRecord";
    static constexpr std::string_view productLaunchHistoryKey = "ProductLaunchHistory";

    static std::shared_ptr<CModelInfoManager> sharedManager();

    CModelInfoManager();

    // The catalogue (frozen dictionary).
    const platform::Value& mModelInfo() const { return m_modelInfo; }
    const std::string& mCurrentDriverName() const { return m_currentDriverName; }
    void setMCurrentDriverName(std::string name) { m_currentDriverName = std::move(name); }
    const std::optional<std::string>& mCurrentDeviceID() const { return m_currentDeviceID; }
    void setMCurrentDeviceID(std::optional<std::string> deviceID) { m_currentDeviceID = std::move(deviceID); }
    const std::optional<std::string>& mCurrentSearchWord() const { return m_currentSearchWord; }
    void setMCurrentSearchWord(std::optional<std::string> word) { m_currentSearchWord = std::move(word); }

    // The current model becomes `driverName` (when given) and its device ID that of its catalogue entry.
    void setCurrentDriverNameAndDeviceID(const std::optional<std::string>& driverName);
    // A missing word changes nothing.
    void setCurrentSearchWord(const std::optional<std::string>& word);
    void setManualButtonFocus(std::int32_t focus) { m_manualButtonFocus = focus; }
    std::int64_t manualButtonFocus() const { return m_manualButtonFocus; }

    platform::Value getInitialModelInfo() const;
    // One button's information from its language folder (a path ending in "/"); null when the type has no
    // usable manual there. Bit 0 of `flag`: the model has an HTML manual.
    static platform::Value createManualButtonInfoDictionary(const std::string& languageFolder,
        std::string_view type, std::int64_t flag);
    // The text of the first direct child of the root named `element`; empty when missing or unreadable.
    static std::string getValueFromXML(const std::string& file, std::string_view element);
    std::string getInitialCurrentDriverName();
    std::optional<std::string> getNewDriverName() const;
    void setModelInfoToUserDefaults();
    // Remembers the model the user chose, for the next start, and synchronizes the defaults.
    static void setProductLaunchHistory(const std::string& driverName);

private:
    std::optional<std::string> deviceIDOf(std::string_view driverName) const;

    platform::Value m_modelInfo;
    std::string m_currentDriverName;
    std::optional<std::string> m_currentDeviceID;
    std::int64_t m_manualButtonFocus = 0;
    std::optional<std::string> m_currentSearchWord;
};
