#include <reachwell/QBQELSupportAccess.h>

#include <platform/core/Bundle.h>
#include <platform/core/SystemRoot.h>
#include <platform/core/Value.h>

QBQELSupportAccess::QBQELSupportAccess()
{
    auto path = platform::SystemRoot::tryResolve(frameworkPath);
    std::error_code error;
    if (!path || !std::filesystem::exists(*path, error))
        return;
    auto bundle = platform::Bundle::withPath(*path);
    if (!bundle || !bundle->load())
        return;
    m_qelSupportBundleRef = bundle;
    m_createAddress = bundle->function<QELSupportCreateQELAddressFromQNameFunction>(QEL_SUPPORT_ADDRESS_FUNCTION_NAME);
}

QBQELSupportAccess::~QBQELSupportAccess()
{
    // The platform keeps a bundle's code loaded for the process; the entry point is forgotten here and
    // never used after.
    m_createAddress = nullptr;
}

std::optional<QBData> QBQELSupportAccess::printerAddressWithQueueName(const std::string& queueName) const
{
    if (!m_createAddress || queueName.empty())
        return std::nullopt;
    auto address = platform::Value::adopt(static_cast<platform::Object*>(m_createAddress(queueName.c_str())));
    if (!address.isData() || address.asData().empty())
        return std::nullopt;
    return address.asData();
}
