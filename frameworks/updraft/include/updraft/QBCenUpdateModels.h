// A parsed update list, and the parser of the update server's line-based answer.
//
// The answer is read from its last line to its first: field lines ("DriverVersion=", "DriverLocation=",
// "DriverSize=", "ScannerDriver=") stand below their header "[name;...MacX10...]", and a line with none
// of the keys above a header closes the record. A "Message=" line ends the parse with an error. Records
// for other systems (no "MacX10") are skipped. Parsing is linear in the answer's length and never fails.
#pragma once

#include <updraft/QBCenUpdateModel.h>

#include <platform/core/Error.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QBCenUpdateModels {
public:
    using Model = std::shared_ptr<QBCenUpdateModel>;
    using List = std::vector<Model>;
    // Called with the list so far and a new record; YES takes the record. Rules may remember what they took.
    using Condition = std::function<bool(const List& sofar, const QBCenUpdateModel& candidate)>;
    using Visitor = std::function<void(const Model& model, std::size_t index, bool& stop)>;
    static constexpr const char* errorDomain = "com.norvo.error.qburlconnection";

    QBCenUpdateModels() = default;
    virtual ~QBCenUpdateModels() = default;
    // Parses `text` (absent: an empty list); a "Message=" error is dropped, the records before it kept.
    QBCenUpdateModels(const std::optional<std::string>& text, const std::optional<std::vector<std::string>>& names,
        Condition condition = {});
    explicit QBCenUpdateModels(List records);

    // The parser. Always succeeds; a "Message=" line stores its error in `error` when given.
    static List parseDriverUpdateInfo(std::string_view text, const std::optional<std::vector<std::string>>& names,
        const Condition& condition, std::optional<platform::Error>* error);

    // Duplicate rules: each call gives a fresh rule that refuses a record whose key it has taken before.
    static Condition exactNameRule();
    static Condition deviceIDNameRule();
    static Condition exactScannerDriverRule();

    const List& updateModels() const { return m_models; }
    void setUpdateModels(List models) { m_models = std::move(models); }
    std::size_t count() const { return m_models.size(); }
    // Nothing for an index out of range.
    Model moodelAtIndex(std::size_t index) const;
    Model modelForName(std::string_view name) const;
    Model modelForDeviceID(std::string_view deviceID) const;
    std::vector<std::string> names() const;
    std::vector<std::string> scanerDrivers() const;
    List updateModelsContainsName(std::string_view text) const;
    void enumerateUpdateModelsUsingBlock(const Visitor& visitor) const;
    std::string description() const;

protected:
    // The record named `name` + "Info" (software lists).
    Model softwareRecordForName(std::string_view name) const;

private:
    List m_models;
};
