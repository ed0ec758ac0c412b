// One CUPS destination as the setup assistant sees it: queue name, model, printer info and options.
#pragma once

#include <platform/core/Value.h>

#include <cups/cups.h>

#include <memory>
#include <optional>
#include <string>

class QBQueuedPrinter {
public:
    static std::shared_ptr<QBQueuedPrinter> queuedPrinterWithCUPSDests(const cups_dest_t& dest);
    explicit QBQueuedPrinter(const cups_dest_t& dest);

    // The value of the first option of that name, or nil.
    static std::optional<std::string> optionValueForName(const std::string& name, const cups_dest_t& dest);

    const std::optional<std::string>& modelName() const { return m_modelName; }   // "printer-make-and-model"
    const std::optional<std::string>& instance() const { return m_instance; }
    const std::string& queueName() const { return m_queueName; }
    const std::optional<std::string>& targetName() const { return m_targetName; } // "printer-info"
    // Every option name to its value.
    const platform::Value& options() const { return m_options; }
    bool isDefault() const { return m_isDefault; }

    // The print system reports the queue's printer as remote ("printer-type").
    bool isSharedPrinter() const;
    // The queue's device URI contains "usb://".
    bool isConnectedViaUSB() const;
    // "ModelName:...", "IsDefault:YES|NO", "QueueName:..." on three lines.
    std::string debugQuickLookObject() const;

private:
    std::optional<std::string> m_modelName;
    std::optional<std::string> m_instance;
    std::string m_queueName;
    std::optional<std::string> m_targetName;
    platform::Value m_options;
    bool m_isDefault = false;
};
