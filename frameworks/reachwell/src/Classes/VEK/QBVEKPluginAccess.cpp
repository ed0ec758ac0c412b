#include <reachwell/QBVEKPluginAccess.h>

#include <reachwell/QBPacketCommand.h>
#include <reachwell/QBPrinterStatusReply.h>
#include <reachwell/QBVEKConnectionHandler.h>
#include <reachwell/QBVEKDiscoveryHandler.h>

#include <platform/core/RunLoop.h>

#include <algorithm>
#include <cstring>
#include <dlfcn.h>

namespace {

constexpr std::size_t extensionSizeReplyLength = 19;
constexpr std::size_t extensionBlockReplyMinimum = 153;
constexpr std::size_t extensionBlockDataStart = 21;
constexpr std::size_t extensionBlockSize = 128;
constexpr std::string_view extensionPrefix = "@BDC PS\r\ncd:";

constexpr unsigned statusBusyForD4 = 19;
constexpr unsigned statusReadyForEND4 = 4;
constexpr unsigned errorAllowingEND4 = 5;

// Contents/Resources of the framework bundle whose Contents/MacOS holds this library.
std::filesystem::path bundledResourcesPath()
{
    Dl_info info {};
    if (!dladdr(reinterpret_cast<const void*>(&bundledResourcesPath), &info) || !info.dli_fname)
        return {};
    std::error_code error;
    auto library = std::filesystem::weakly_canonical(info.dli_fname, error);
    auto macOS = library.parent_path();
    if (macOS.filename() != "MacOS")
        return {};
    return macOS.parent_path() / "Resources";
}

bool carriesNoBlock(const QBData& reply)
{
    return reply.size() >= extensionSizeReplyLength && reply[15] == 'N' && reply[16] == 'A' && reply[18] == 0x0C;
}

bool startsWithExtensionPrefix(const QBData& reply)
{
    return reply.size() >= extensionPrefix.size() && std::memcmp(reply.data(), extensionPrefix.data(), extensionPrefix.size()) == 0;
}

} // namespace

struct QBVEKPluginAccess::SearchContext {
    std::weak_ptr<QBVEKPluginAccess> access;
    std::shared_ptr<platform::RunLoop> loop;
    // Results of an earlier search still queued on the loop are dropped.
    std::uint64_t generation = 0;
};

QBVEKPluginAccess::SearchContext* QBVEKPluginAccess::startSearch()
{
    m_vekInfo->close();
    m_searchContext = std::make_unique<SearchContext>(
        SearchContext { weak_from_this(), platform::RunLoop::current().shared(), ++m_searchGeneration });
    return m_searchContext.get();
}

QBVEKPluginAccess::QBVEKPluginAccess() = default;

QBVEKPluginAccess::~QBVEKPluginAccess()
{
    close();
}

std::shared_ptr<QBVEKPluginAccess> QBVEKPluginAccess::init(const std::filesystem::path& plugin)
{
    std::error_code error;
    if (plugin.empty() || !std::filesystem::exists(plugin, error))
        return nullptr;
    auto access = std::make_shared<QBVEKPluginAccess>();
    access->m_vekInfo = QBVEKDiscoveryHandler::initWithPath(plugin);
    return access;
}

std::shared_ptr<QBVEKPluginAccess> QBVEKPluginAccess::initWithAddress(const QBData& address, const std::filesystem::path& plugin)
{
    auto access = init(plugin);
    if (!access)
        return nullptr;
    access->m_vekHandler = QBVEKConnectionHandler::initWithAdress(address, plugin, "");
    if (!access->m_vekHandler || access->m_vekHandler->open() != 0)
        return nullptr;
    return access;
}

void QBVEKPluginAccess::close()
{
    m_vekHandler.reset();
    // The discovery handler goes before the search context: closing it waits for the plug-in's thread.
    m_vekInfo.reset();
    m_searchContext.reset();
    m_didReceivedConnectedPrinter = nullptr;
    m_didReceivedRegisteredPrinter = nullptr;
}

std::filesystem::path QBVEKPluginAccess::vekPath()
{
    auto resources = bundledResourcesPath();
    if (resources.empty())
        return {};
    return resources / "VEKP.plugin";
}

bool QBVEKPluginAccess::fileExistVEKPluginPath()
{
    auto path = vekPath();
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error);
}

// --- Searches -----------------------------------------------------------------------------------

// Called on the plug-in's thread: the result goes to the loop that started the search.
template <void (QBVEKPluginAccess::*Handler)(const platform::Value&)>
void QBVEKPluginAccess::postResult(void* context, VEKObjectRef result)
{
    auto* search = static_cast<SearchContext*>(context);
    auto value = platform::Value::retained(static_cast<platform::Object*>(result));
    search->loop->post([access = search->access, generation = search->generation, value] {
        auto self = access.lock();
        if (self && self->m_searchGeneration == generation)
            ((*self).*Handler)(value);
    });
}

void QBVEKPluginAccess::connectedResultCallback(void* context, VEKObjectRef result)
{
    postResult<&QBVEKPluginAccess::didReceiveConnectedResult>(context, result);
}

void QBVEKPluginAccess::registeredResultCallback(void* context, VEKObjectRef result)
{
    postResult<&QBVEKPluginAccess::didReceiveRegisteredResult>(context, result);
}

void QBVEKPluginAccess::connectedPrinters(int mask, ResultBlock response)
{
    if (!m_vekInfo)
        return;
    auto* search = startSearch();
    m_didReceivedConnectedPrinter = std::move(response);
    m_connectedDelivered = false;
    m_vekInfo->openManualNoConfig(mask, -1, connectedResultCallback, search);
}

void QBVEKPluginAccess::registerdPrinters(const platform::Value& request, ResultBlock response)
{
    if (!m_vekInfo)
        return;
    auto* search = startSearch();
    const bool reports = static_cast<bool>(response);
    if (response)
        m_didReceivedRegisteredPrinter = std::move(response);
    m_vekInfo->openRegister(request, reports ? registeredResultCallback : nullptr, search);
}

void QBVEKPluginAccess::connectedPrintersForPrinterFinder(ResultBlock response)
{
    if (!m_vekInfo)
        return;
    auto* search = startSearch();
    m_didReceivedRegisteredPrinter = std::move(response);
    m_vekInfo->openPrnFinder(registeredResultCallback, search);
}

void QBVEKPluginAccess::didReceiveConnectedResult(const platform::Value& result)
{
    if (m_connectedDelivered || !m_didReceivedConnectedPrinter)
        return;
    m_connectedDelivered = true;
    doSearchEnd();
    auto block = m_didReceivedConnectedPrinter;
    block(result);
}

void QBVEKPluginAccess::didReceiveRegisteredResult(const platform::Value& result)
{
    if (!m_didReceivedRegisteredPrinter || !result.isDictionary())
        return;
    auto list = result.contains("InfoScannerList") ? result.get("InfoScannerList") : result.get("InfoPrinterList");
    if (!list.isArray() || list.empty())
        return;
    auto block = m_didReceivedRegisteredPrinter;
    block(result);
}

platform::Value QBVEKPluginAccess::getList()
{
    return m_vekInfo ? m_vekInfo->getList() : platform::Value();
}

platform::Value QBVEKPluginAccess::getPrinterInfoList()
{
    auto result = getList();
    if (!result.isDictionary())
        return {};
    return result.contains("InfoScannerList") ? result.get("InfoScannerList") : result.get("InfoPrinterList");
}

void QBVEKPluginAccess::doSearchEnd()
{
    // Results already queued on the loop stay undelivered.
    ++m_searchGeneration;
    if (m_vekInfo)
        m_vekInfo->close();
}

// --- Command exchange and gates -----------------------------------------------------------------

bool QBVEKPluginAccess::checkD4AccessMode()
{
    VEKInfoRecord info {};
    if (!m_vekHandler || m_vekHandler->getInfo(info) != 0)
        return true;
    if ((m_accessMode == 1 || m_accessMode == 2) && info.words[0] == VEK_CONNECTION_KIND_USB) {
        auto reply = QBPrinterStatusReply::initWithStatusData(statusReplyData());
        return (reply ? reply->statusCode() : 0) != statusBusyForD4;
    }
    return true;
}

bool QBVEKPluginAccess::checkEND4AccessMode()
{
    VEKInfoRecord info {};
    if (!m_vekHandler || m_vekHandler->getInfo(info) != 0)
        return true;
    if (m_accessMode > 2)
        return true;
    auto reply = QBPrinterStatusReply::initWithStatusData(statusReplyData());
    const unsigned status = reply ? reply->statusCode() : 0;
    const unsigned error = reply ? reply->errorCode() : 0;
    if (status == statusReadyForEND4)
        return true;
    return m_accessMode == 2 && status == 0 && error == errorAllowingEND4;
}

bool QBVEKPluginAccess::writeReplyData(std::uint8_t* reply, std::uint64_t& size, const QBData& command)
{
    VEKInfoRecord info {};
    if (!m_vekHandler || !reply || m_vekHandler->getInfo(info) != 0)
        return false;
    const std::uint64_t capacity = std::min<std::uint64_t>(size, VEK_REPLY_CAPACITY);
    switch (info.words[2]) {
    case 1:
    case 2: {
        if (!checkD4AccessMode())
            return false;
        VEKControlRecord record { command.data(), command.size(), reply, capacity };
        if (m_vekHandler->control(record) != 0)
            return false;
        // A plug-in may report the printer's whole length; only what fits was written.
        size = std::min(record.replySize, capacity);
        return true;
    }
    case VEK_TRANSPORT_END4: {
        if (!checkEND4AccessMode())
            return false;
        VEKIoctlBuffer write { const_cast<std::uint8_t*>(command.data()), command.size() };
        if (m_vekHandler->IOCTL(VEK_IOCTL_END4_WRITE, &write) != 0)
            return false;
        VEKIoctlBuffer read { reply, capacity };
        if (m_vekHandler->IOCTL(VEK_IOCTL_END4_READ, &read) != 0)
            return false;
        size = std::min(read.size, capacity);
        return true;
    }
    default:
        return false;
    }
}

std::optional<QBData> QBVEKPluginAccess::printerDataWithCommandBuffer(const QBData& command)
{
    QBData reply(VEK_REPLY_CAPACITY, 0);
    std::uint64_t size = reply.size();
    if (!writeReplyData(reply.data(), size, command))
        return std::nullopt;
    reply.resize(static_cast<std::size_t>(size));
    return reply;
}

// --- Printer data -------------------------------------------------------------------------------

std::optional<QBData> QBVEKPluginAccess::statusReplyData()
{
    if (!fileExistVEKPluginPath() || !m_vekHandler)
        return std::nullopt;
    QBData buffer(VEK_STATUS_BUFFER_SIZE, 0);
    if (m_vekHandler->status(buffer.data()) != 0)
        return std::nullopt;
    return buffer;
}

std::optional<QBData> QBVEKPluginAccess::printer1284DeviceIDData()
{
    if (!m_vekHandler)
        return std::nullopt;
    QBData buffer(VEK_DEVICE_ID_BUFFER_SIZE, 0);
    VEKIoctlBuffer parameter { buffer.data(), buffer.size() };
    if (m_vekHandler->IOCTL(VEK_IOCTL_DEVICE_ID, &parameter) != 0)
        return std::nullopt;
    const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(parameter.size, buffer.size()));
    if (size <= 2)
        return std::nullopt;
    return QBData(buffer.begin() + 2, buffer.begin() + static_cast<std::ptrdiff_t>(size));
}

std::optional<QBData> QBVEKPluginAccess::cdData()
{
    return printerDataWithCommandBuffer(QBPacketCommand::counterData());
}

std::optional<QBData> QBVEKPluginAccess::diData()
{
    return printerDataWithCommandBuffer(QBPacketCommand::deviceInformation());
}

std::optional<QBData> QBVEKPluginAccess::iaData()
{
    return printerDataWithCommandBuffer(QBPacketCommand::inkCartridgeInformation());
}

std::optional<QBData> QBVEKPluginAccess::iiDataAtCartridgePosition(std::uint8_t position)
{
    return printerDataWithCommandBuffer(QBPacketCommand::cartridgeInformation(position));
}

std::optional<QBData> QBVEKPluginAccess::viData(std::uint8_t parameter)
{
    return printerDataWithCommandBuffer(QBPacketCommand::versionInformation(parameter));
}

std::optional<QBData> QBVEKPluginAccess::executeEX06(std::uint8_t value)
{
    return printerDataWithCommandBuffer(QBPacketCommand::ex06(value));
}

std::optional<QBData> QBVEKPluginAccess::blocks(std::int32_t first, std::int32_t last)
{
    QBData area;
    for (std::int32_t block = first; block <= last; ++block) {
        auto reply = printerDataWithCommandBuffer(QBPacketCommand::extensionBlock(static_cast<std::uint16_t>(block)));
        if (!reply || reply->empty())
            continue;
        // A reply too short to hold a block's data counts as one without a block.
        if (carriesNoBlock(*reply) || reply->size() < extensionBlockReplyMinimum)
            return std::nullopt;
        auto start = reply->begin() + extensionBlockDataStart;
        area.insert(area.end(), start, start + extensionBlockSize);
    }
    return area;
}

std::optional<std::int32_t> QBVEKPluginAccess::extensionBlockCount()
{
    auto size = printerDataWithCommandBuffer(QBPacketCommand::extensionAreaSize());
    if (!size || size->size() != extensionSizeReplyLength || !startsWithExtensionPrefix(*size) || carriesNoBlock(*size)
        || (*size)[18] != 0x0C)
        return std::nullopt;
    return (*size)[15] | ((*size)[16] << 8);
}

std::optional<QBData> QBVEKPluginAccess::exCDData()
{
    auto count = extensionBlockCount();
    return count ? blocks(1, *count) : std::nullopt;
}

std::optional<QBData> QBVEKPluginAccess::exCDDataWithOffset(std::int16_t offset, std::int16_t end)
{
    return extensionBlockCount() ? blocks(offset, end) : std::nullopt;
}
