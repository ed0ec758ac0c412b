// A session of the scanner command protocol over a transport: the control and inquiry states, request
// and reply exchange, and the scanner's information ("INFO").
//
// A request is its four-character code, "x" and the parameter length, then the parameters. A reply
// header fills at least 64 bytes: the reply code, "x" and the data-block length, tagged items, "#---";
// bytes after "#---" within the first 64 are padding. The data block follows. Data blocks above
// `maximumDataBlock` bytes and headers that do not end within `maximumHeader` bytes are refused as a
// failed read (5).
//
// Threads: one exchange at a time under the session's lock; the transport's own thread rules apply.
// While the workspace sleeps (QBWorkspaceWillSleepNotification until QBWorkspaceDidWakeNotification on
// the default centre), reads and writes wait on the current run loop.
#pragma once

#include <reachwell/Forward.h>
#include <reachwell/SCL2DataEnumerator.h>

#include <platform/core/NotificationCenter.h>
#include <platform/core/Value.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

class SCL2Transport;

class SCL2Scanner : public SCL2DataSource {
public:
    static constexpr const char* willSleepNotification = "QBWorkspaceWillSleepNotification";
    static constexpr const char* didWakeNotification = "QBWorkspaceDidWakeNotification";
    static constexpr std::size_t headerLength = 64;
    static constexpr std::size_t maximumHeader = 4096;
    static constexpr std::size_t maximumDataBlock = 1 << 20;
    // A scanner that stays busy is asked again every 100 ms for at most this many times (five minutes,
    // the transports' own time-out); then its busy answer stands.
    static constexpr int maximumBusyRetries = 3000;

    enum Sequence { SequenceNone = 0, SequenceControl = 1, SequenceInquiry = 2 };

    enum Error {
        Success = 0,
        ErrorFactor = 1,
        ErrorNoSession = 3,
        ErrorWrite = 4,
        ErrorRead = 5,
        ErrorReply = 6,
        ErrorReserved = 7,
        ErrorPE = 8,
        ErrorPJ = 9,
        ErrorDFED = 10,
        ErrorOPN = 11,
        ErrorDTCL = 12,
        ErrorLOCK = 13,
        ErrorLTF = 14,
        ErrorAUTH = 15,
        ErrorPERM = 16,
        ErrorBTLO = 17,
    };

    // The transport is kept for the session's life.
    explicit SCL2Scanner(std::shared_ptr<SCL2Transport> transport);
    ~SCL2Scanner() override;
    SCL2Scanner(const SCL2Scanner&) = delete;
    SCL2Scanner& operator=(const SCL2Scanner&) = delete;

    // Reads the information; isOpen() after success.
    int open();
    // Ends any session.
    int close();
    int getInfo();
    bool isOpen() const { return m_isOpen; }

    std::optional<std::string> version() const { return informationText("#VER"); }
    std::optional<std::string> productName() const { return informationText("#PRD"); }
    std::optional<std::string> serialNumber() const { return informationText("#S/N"); }
    const platform::Value& information() const { return m_information; }

    int sequence() const { return m_sequence; }
    int setSequence(int sequence);
    bool retry() const { return m_retry; }
    void setRetry(bool retry) { m_retry = retry; }

    // One exchange: request, reply header and data, with the error of the reply's header.
    int runSequence(std::string_view code, const QBData& paramBlock, platform::Value* headerInfo, QBData* dataBlock);
    int sendRequest(std::string_view code, const QBData& paramBlock);
    // The reply code goes to `replyCode`.
    int receiveReply(std::string* replyCode, platform::Value* headerInfo, QBData* dataBlock);
    int requestScannerControl();
    int requestScannerInquiry();
    int requestFinalize();

    int read(std::uint8_t* buffer, std::size_t length);
    int write(const std::uint8_t* bytes, std::size_t length);
    std::size_t enumeratorRead(SCL2DataEnumerator& enumerator, std::uint8_t* buffer, std::size_t maxLength) override;

    void workspaceWillSleep();
    void workspaceDidWake();

    // The error of a "#err" factor (1 for one not listed).
    static int errorForFactor(std::string_view factor);

private:
    std::optional<std::string> informationText(const char* key) const;
    int requestSession(std::uint8_t code);
    void waitWhileAsleep();

    std::shared_ptr<SCL2Transport> m_interface;
    platform::Value m_information;
    std::atomic<bool> m_retry { true };
    std::atomic<bool> m_inSleep { false };
    bool m_isOpen = false;
    int m_sequence = SequenceNone;
    std::recursive_mutex m_lock;
    platform::ObserverToken m_sleepObserver;
    platform::ObserverToken m_wakeObserver;
};
