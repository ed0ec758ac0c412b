#include <reachwell/SCL2Scanner.h>

#include <reachwell/SCL2DataConstructor.h>
#include <reachwell/SCL2Transport.h>

#include <platform/core/Clock.h>
#include <platform/core/RunLoop.h>
#include <tessel/QBLog.h>

#include <array>
#include <chrono>

namespace {

constexpr std::uint8_t sessionPrefix = 0x1C;
constexpr std::uint8_t controlCode = 0x58;
constexpr std::uint8_t inquiryCode = 0x59;
constexpr std::uint8_t acknowledge = 0x06;

bool isTag(const platform::Value& item, std::string_view tag)
{
    return item.isString() && item.asString() == tag;
}

} // namespace

SCL2Scanner::SCL2Scanner(std::shared_ptr<SCL2Transport> transport)
    : m_interface(std::move(transport))
    , m_information(platform::Value::dictionary())
{
    auto& center = platform::NotificationCenter::defaultCenter();
    std::weak_ptr<platform::RunLoop> loop = platform::RunLoop::current().shared();
    m_sleepObserver = center.addObserver(willSleepNotification, {}, [this](const platform::Notification&) { workspaceWillSleep(); });
    m_wakeObserver = center.addObserver(didWakeNotification, {}, [this, loop](const platform::Notification&) {
        workspaceDidWake();
        // A read waiting on its loop must see the change.
        if (auto waiting = loop.lock())
            waiting->post([] { });
    });
}

SCL2Scanner::~SCL2Scanner()
{
    auto& center = platform::NotificationCenter::defaultCenter();
    center.removeObserver(m_sleepObserver);
    center.removeObserver(m_wakeObserver);
}

void SCL2Scanner::workspaceWillSleep()
{
    m_inSleep = true;
}

void SCL2Scanner::workspaceDidWake()
{
    m_inSleep = false;
}

void SCL2Scanner::waitWhileAsleep()
{
    if (m_inSleep)
        platform::RunLoop::current().runUntil([this] { return !m_inSleep; }, platform::Clock::Duration::max());
}

int SCL2Scanner::read(std::uint8_t* buffer, std::size_t length)
{
    waitWhileAsleep();
    return m_interface ? m_interface->read(buffer, length) : -1;
}

int SCL2Scanner::write(const std::uint8_t* bytes, std::size_t length)
{
    waitWhileAsleep();
    return m_interface ? m_interface->write(bytes, length) : -1;
}

std::size_t SCL2Scanner::enumeratorRead(SCL2DataEnumerator& enumerator, std::uint8_t* buffer, std::size_t maxLength)
{
    // A header that runs on and on is not read further.
    if (enumerator.offset() + maxLength > maximumHeader)
        return 0;
    return read(buffer, maxLength) == 0 ? maxLength : 0;
}

int SCL2Scanner::errorForFactor(std::string_view factor)
{
    static const std::pair<std::string_view, int> factors[] = {
        { "PE  ", ErrorPE }, { "PJ  ", ErrorPJ }, { "DFED", ErrorDFED }, { "OPN ", ErrorOPN },
        { "DTCL", ErrorDTCL }, { "LOCK", ErrorLOCK }, { "LTF ", ErrorLTF }, { "AUTH", ErrorAUTH },
        { "PERM", ErrorPERM }, { "BTLO", ErrorBTLO },
    };
    for (const auto& [name, error] : factors)
        if (name == factor)
            return error;
    return ErrorFactor;
}

int SCL2Scanner::sendRequest(std::string_view code, const QBData& paramBlock)
{
    SCL2DataConstructor request;
    if (!request.appendFourCharString(code) || !request.appendHex(paramBlock.size()))
        return ErrorWrite;
    QBData bytes = request.data();
    bytes.insert(bytes.end(), paramBlock.begin(), paramBlock.end());
    QBLog::sharedObject()->writeLog("%@: %@, paramData = %@", __func__, code, paramBlock.size());
    return write(bytes.data(), bytes.size()) == 0 ? Success : ErrorWrite;
}

int SCL2Scanner::receiveReply(std::string* replyCode, platform::Value* headerInfo, QBData* dataBlock)
{
    QBData head(headerLength);
    if (read(head.data(), head.size()) != 0)
        return ErrorRead;
    SCL2DataEnumerator header(std::move(head));
    header.setDataSource(this);

    auto code = header.nextObject();
    auto length = header.nextObject();
    if (!code.isString() || !length.isInteger())
        return ErrorReply;
    auto items = platform::Value::dictionary();
    for (;;) {
        auto item = header.nextObject();
        if (item.isNull())
            return ErrorRead;
        if (isTag(item, "#---"))
            break;
        if (!item.isString())
            continue;
        const auto& tag = item.asString();
        if (tag == "#atn" || tag == "#lft" || tag == "#nrd" || tag == "#par" || tag == "#typ") {
            items.set(tag, header.nextObject());
        } else if (tag == "#err") {
            auto part = header.nextObject();
            auto factor = header.nextObject();
            items.set(tag, platform::Value::dictionary({ { "part", part }, { "factor", factor } }));
        } else if (tag == "#pen") {
            auto width = header.nextObject();
            auto height = header.nextObject();
            items.set(tag, platform::Value::dictionary({ { "width", width }, { "height", height } }));
        } else if (tag == "#pst") {
            auto width = header.nextObject();
            auto dummy = header.nextObject();
            auto height = header.nextObject();
            items.set(tag, platform::Value::dictionary({ { "width", width }, { "dummyBytesPerLine", dummy }, { "height", height } }));
        }
    }
    auto dataLength = length.asInteger();
    if (dataLength < 0 || static_cast<std::uint64_t>(dataLength) > maximumDataBlock)
        return ErrorRead;
    QBData data(static_cast<std::size_t>(dataLength));
    if (!data.empty() && read(data.data(), data.size()) != 0)
        return ErrorRead;
    QBLog::sharedObject()->writeLog("%@: %@, dataBlock = %@", __func__, code, data.size());
    if (replyCode)
        *replyCode = code.asString();
    if (headerInfo)
        *headerInfo = items;
    if (dataBlock)
        *dataBlock = std::move(data);
    return Success;
}

int SCL2Scanner::runSequence(std::string_view code, const QBData& paramBlock, platform::Value* headerInfo, QBData* dataBlock)
{
    if (m_sequence == SequenceNone)
        return ErrorNoSession;
    std::lock_guard guard(m_lock);
    for (int attempt = 0;; ++attempt) {
        if (int error = sendRequest(code, paramBlock))
            return error;
        std::string replyCode;
        platform::Value header;
        QBData data;
        if (int error = receiveReply(&replyCode, &header, &data))
            return error;
        if (replyCode != code)
            return ErrorReply;
        QBLog::sharedObject()->writeLog("header = %@", header);
        if (headerInfo)
            *headerInfo = header;
        if (dataBlock)
            *dataBlock = std::move(data);
        if (header.contains("#err"))
            return errorForFactor(header["#err"]["factor"].toString());
        auto notReady = header["#nrd"].toString();
        if ((notReady == "BUSY" || notReady == "WUP ") && m_retry && attempt < maximumBusyRetries) {
            platform::Clock::current().sleepFor(std::chrono::milliseconds(100));
            continue;
        }
        return notReady == "RSVD" ? ErrorReserved : Success;
    }
}

int SCL2Scanner::requestSession(std::uint8_t code)
{
    const std::uint8_t request[] = { sessionPrefix, code };
    if (write(request, sizeof request) != 0)
        return ErrorWrite;
    std::uint8_t answer = 0;
    if (read(&answer, 1) != 0)
        return ErrorRead;
    return answer == acknowledge ? Success : ErrorReply;
}

int SCL2Scanner::requestScannerControl()
{
    QBLog::sharedObject()->writeLog("%@", __func__);
    return requestSession(controlCode);
}

int SCL2Scanner::requestScannerInquiry()
{
    QBLog::sharedObject()->writeLog("%@", __func__);
    return requestSession(inquiryCode);
}

int SCL2Scanner::requestFinalize()
{
    QBLog::sharedObject()->writeLog("%@", __func__);
    return runSequence("FIN ", {}, nullptr, nullptr);
}

int SCL2Scanner::setSequence(int sequence)
{
    std::lock_guard guard(m_lock);
    if (sequence == m_sequence)
        return Success;
    if (m_sequence != SequenceNone) {
        if (int error = requestFinalize())
            return error;
        m_sequence = SequenceNone;
    }
    int error = Success;
    if (sequence == SequenceControl)
        error = requestScannerControl();
    else if (sequence == SequenceInquiry)
        error = requestScannerInquiry();
    if (error == Success)
        m_sequence = sequence;
    return error;
}

int SCL2Scanner::getInfo()
{
    if (int error = setSequence(SequenceInquiry))
        return error;
    QBData data;
    if (int error = runSequence("INFO", {}, nullptr, &data))
        return error;
    auto information = platform::Value::dictionary();
    SCL2DataEnumerator items(std::move(data));
    auto item = items.nextObject();
    while (!item.isNull()) {
        if (isTag(item, "#PRD") || isTag(item, "#S/N") || isTag(item, "#VER")) {
            auto value = items.nextObject();
            if (value.isData()) {
                const auto& bytes = value.asData();
                information.set(item.asString(), platform::Value::string(std::string(bytes.begin(), bytes.end())));
            } else {
                // Not a value of this key: look at it as the next item.
                item = value;
                continue;
            }
        }
        item = items.nextObject();
    }
    m_information = information;
    QBLog::sharedObject()->writeLog("%@: INFO = %@", __func__, m_information);
    return Success;
}

std::optional<std::string> SCL2Scanner::informationText(const char* key) const
{
    auto value = m_information[key];
    if (!value.isString())
        return std::nullopt;
    return value.asString();
}

int SCL2Scanner::open()
{
    int error = getInfo();
    m_isOpen = error == Success;
    return error;
}

int SCL2Scanner::close()
{
    int error = setSequence(SequenceNone);
    m_isOpen = false;
    return error;
}
