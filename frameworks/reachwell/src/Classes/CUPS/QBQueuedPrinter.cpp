#include <reachwell/QBQueuedPrinter.h>

#include <cstdlib>

std::shared_ptr<QBQueuedPrinter> QBQueuedPrinter::queuedPrinterWithCUPSDests(const cups_dest_t& dest)
{
    return std::make_shared<QBQueuedPrinter>(dest);
}

QBQueuedPrinter::QBQueuedPrinter(const cups_dest_t& dest)
    : m_modelName(optionValueForName("printer-make-and-model", dest))
    , m_queueName(dest.name ? dest.name : "")
    , m_targetName(optionValueForName("printer-info", dest))
    , m_options(platform::Value::dictionary())
    , m_isDefault(dest.is_default != 0)
{
    if (dest.instance)
        m_instance = dest.instance;
    for (int i = 0; i < dest.num_options; ++i) {
        const auto& option = dest.options[i];
        if (option.name && !m_options.contains(option.name))
            m_options.set(option.name, platform::Value::string(option.value ? option.value : ""));
    }
}

std::optional<std::string> QBQueuedPrinter::optionValueForName(const std::string& name, const cups_dest_t& dest)
{
    for (int i = 0; i < dest.num_options; ++i) {
        const auto& option = dest.options[i];
        if (option.name && name == option.name)
            return std::string(option.value ? option.value : "");
    }
    return std::nullopt;
}

bool QBQueuedPrinter::isSharedPrinter() const
{
    auto type = m_options["printer-type"];
    if (!type.isString())
        return false;
    char* end = nullptr;
    unsigned long bits = std::strtoul(type.asString().c_str(), &end, 0);
    return end != type.asString().c_str() && (bits & CUPS_PRINTER_REMOTE);
}

bool QBQueuedPrinter::isConnectedViaUSB() const
{
    return m_options["device-uri"].toString().find("usb://") != std::string::npos;
}

std::string QBQueuedPrinter::debugQuickLookObject() const
{
    return "ModelName:" + m_modelName.value_or("(null)") + "\nIsDefault:" + (m_isDefault ? "YES" : "NO")
        + "\nQueueName:" + m_queueName;
}
