// Searches through the plug-in's discovery interface. Results arrive on a thread of the plug-in through
// the callback given to the open call.
#pragma once

#include <reachwell/Forward.h>
#include <reachwell/QBVEKHandler.h>

#include <io-plugin/VEKPlugInInterface.h>
#include <platform/core/Value.h>

#include <memory>
#include <string>

class QBVEKDiscoveryHandler : public QBVEKHandler {
public:
    // A handler without interface when no plug-in copy is usable (every open then answers -1).
    static std::shared_ptr<QBVEKDiscoveryHandler> initWithPath(const std::filesystem::path& frameworkCopy);
    explicit QBVEKDiscoveryHandler(const std::filesystem::path& frameworkCopy);
    ~QBVEKDiscoveryHandler() override;

    // Kind 22: connected devices of the mask.
    int openManualNoConfig(int mask, int interval, VEKResultCallback eventHandler, void* refcon);
    // Kind 24: the devices the request dictionary names; `eventHandler` may be null.
    int openRegister(const platform::Value& request, VEKResultCallback eventHandler, void* refcon);
    // Kind 25: the printer finder.
    int openPrnFinder(VEKResultCallback eventHandler, void* refcon);
    // Kind 12: mask and filter.
    int open(int mask, int interval, VEKResultCallback eventHandler, void* refcon, VEKFilterCallback filterHandler,
        void* filterRefcon);
    int close();
    // The plug-in's current result dictionary; null when there is none.
    platform::Value getList();

    bool isOpened() const { return m_isOpened; }

private:
    int openKind(int kind, void* record);

    VEKDiscoveryTable** m_discovery = nullptr;
    bool m_isOpened = false;
};
