// The access object the controllers use: searches through a discovery handler, and for an address one
// open connection with the command exchange and its access gates.
//
// Threads: none are started here. Search results come from the plug-in's thread and are handed to the
// stored block on the run loop of the thread that started the search. The access object must be owned
// by a std::shared_ptr (the makers below return one) so that a late result finds it gone, not freed.
//
// Access gates: before a D4 command, in access mode 1 or 2 on a USB connection, the printer must not be
// in status 19; before an END4 command the printer must be in status 4 (mode 0 and 1), or in status 4 or
// status 0 with error 5 (mode 2). A gate whose info request fails lets the command through.
#pragma once

#include <reachwell/Forward.h>

#include <io-plugin/VEKPlugInInterface.h>
#include <platform/core/Value.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class RunLoop;
}

class QBVEKPluginAccess : public std::enable_shared_from_this<QBVEKPluginAccess> {
public:
    using ResultBlock = std::function<void(const platform::Value& result)>;

    // A search-only access object over the plug-in at `plugin`, the framework copy unless the caller
    // names another; nullptr when that plug-in does not exist.
    static std::shared_ptr<QBVEKPluginAccess> init(const std::filesystem::path& plugin = vekPath());
    // Also opens a connection to the address; nullptr when it cannot be opened.
    static std::shared_ptr<QBVEKPluginAccess> initWithAddress(
        const QBData& address, const std::filesystem::path& plugin = vekPath());
    ~QBVEKPluginAccess();
    QBVEKPluginAccess(const QBVEKPluginAccess&) = delete;
    QBVEKPluginAccess& operator=(const QBVEKPluginAccess&) = delete;

    // Releases the connection, then the discovery handler.
    void close();

    // The framework copy of the plug-in: this framework's resources + "/VEKP.plugin".
    static std::filesystem::path vekPath();
    static bool fileExistVEKPluginPath();

    // Searches (one at a time; a new one replaces the stored block of its kind).
    // Connected devices of the mask: the first result ends the search and reaches the block once.
    void connectedPrinters(int mask, ResultBlock response);
    // Registered devices named by the request: every result reaches the block; an empty block opens the
    // search without a callback (results then only through getList()).
    void registerdPrinters(const platform::Value& request, ResultBlock response);
    // Every printer-finder result reaches the block; the search goes on.
    void connectedPrintersForPrinterFinder(ResultBlock response);
    platform::Value getList();
    // The scanner list of the current result when there is one, else its printer list; null without one.
    platform::Value getPrinterInfoList();
    void doSearchEnd();

    // Results as the plug-in reports them (called on the loop that started the search; exposed so the
    // controllers' handling can be driven without a plug-in).
    void didReceiveConnectedResult(const platform::Value& result);
    void didReceiveRegisteredResult(const platform::Value& result);

    // Printer data; each nil when the exchange fails or a gate refuses.
    std::optional<QBData> statusReplyData();
    std::optional<QBData> printer1284DeviceIDData();
    std::optional<QBData> cdData();
    std::optional<QBData> exCDData();
    std::optional<QBData> exCDDataWithOffset(std::int16_t offset, std::int16_t end);
    std::optional<QBData> diData();
    std::optional<QBData> iaData();
    std::optional<QBData> iiDataAtCartridgePosition(std::uint8_t position);
    std::optional<QBData> viData(std::uint8_t parameter);
    std::optional<QBData> executeEX06(std::uint8_t value);

    // The exchange of one packet command: the reply (never more than 2,715 bytes) or nil.
    std::optional<QBData> printerDataWithCommandBuffer(const QBData& command);
    bool writeReplyData(std::uint8_t* reply, std::uint64_t& size, const QBData& command);
    bool checkD4AccessMode();
    bool checkEND4AccessMode();

    unsigned accessMode() const { return m_accessMode; }
    void setAccessMode(unsigned mode) { m_accessMode = mode; }

    QBVEKPluginAccess();

private:
    struct SearchContext;
    // Ends the running search and makes the context of the next one.
    SearchContext* startSearch();
    template <void (QBVEKPluginAccess::*Handler)(const platform::Value&)>
    static void postResult(void* context, VEKObjectRef result);
    static void connectedResultCallback(void* context, VEKObjectRef result);
    static void registeredResultCallback(void* context, VEKObjectRef result);
    void deliverLater(bool connected, const platform::Value& result);
    // The block count of the extension area size reply; nil for any other reply.
    std::optional<std::int32_t> extensionBlockCount();
    std::optional<QBData> blocks(std::int32_t first, std::int32_t last);

    std::shared_ptr<QBVEKDiscoveryHandler> m_vekInfo;
    std::shared_ptr<QBVEKConnectionHandler> m_vekHandler;
    unsigned m_accessMode = 0;
    ResultBlock m_didReceivedConnectedPrinter;
    ResultBlock m_didReceivedRegisteredPrinter;
    std::unique_ptr<SearchContext> m_searchContext;
    bool m_connectedDelivered = false;
    std::uint64_t m_searchGeneration = 0;
};
