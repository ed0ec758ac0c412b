// The queue-support framework "/Library/Printers/NORVO/QELSupport/QELSupport.framework": turns a CUPS
// queue name into the plug-in address of its printer.
#pragma once

#include <reachwell/Forward.h>

#include <io-plugin/VEKPlugInInterface.h>
#include <platform/core/Object.h>

#include <memory>
#include <optional>
#include <string>

namespace platform {
class Bundle;
}

class QBQELSupportAccess {
public:
    static constexpr const char* frameworkPath = "/Library/Printers/NORVO/QELSupport/QELSupport.framework";

    QBQELSupportAccess();
    ~QBQELSupportAccess();

    // A copy of the queue's address data; nil without the framework, its entry point or a result.
    std::optional<QBData> printerAddressWithQueueName(const std::string& queueName) const;

private:
    platform::Ref<platform::Bundle> m_qelSupportBundleRef;
    QELSupportCreateQELAddressFromQNameFunction m_createAddress = nullptr;
};
