// The engine's diagnostic channels. In this system neither produces output: the logger's open and
// write operations do nothing, the trace facility's OutputDebug is empty and its log sender's pipe
// is never opened. The one working piece is GetCurrentDateTimeString, used to name log files.
#pragma once

#include <netsetup/core/CKLFileStream.h>
#include <netsetup/core/CKLProcessCommunicator.h>
#include <netsetup/core/CKLThreadSync.h>

enum _KL_TRACE_RECV_MODE : int32_t {
    KL_TRACE_RECV_MODE_PLAIN = 0,
    KL_TRACE_RECV_MODE_SUFFIX = 1,
};

class CKLDebugLogger {
public:
    CKLDebugLogger();
    virtual ~CKLDebugLogger();

    virtual bool OpenLog(const char* path, bool option1, bool option2, bool option3);
    virtual void CloseLog();
    virtual bool IsOpenLog() const;
    virtual void WriteLog(const char* text);
    virtual void WriteLog(const CKLString& text);
    virtual void WriteLog(const unsigned char* bytes, int length);
    virtual void WriteLogEx(const char* tag, int line, const char* text);
    virtual void WriteLogEx(const char* tag, int line, const CKLString& text);
    virtual void WriteLogEx(const char* tag, int line, const unsigned char* bytes, int length);
    virtual void WriteLogFormat(const char* format, ...);
    virtual void WriteLogFormatEx(const char* tag, int line, const char* format, ...);
    virtual void SetEnableLog(bool enable);
    virtual bool IsEnableLog() const;

    static CKLString GetDefaultDebugLogDir(const char* subfolder, bool flag);
    // "YYYYMMDDhhmmss_"; for a file name also the seconds and microseconds since the first such
    // call of the process: "YYYYMMDDhhmmss_SSSSSS_UUUUUU_".
    static CKLString GetCurrentDateTimeString(bool forFileName);

protected:
    virtual void writeLogFormatEx(const char* tag, int line, const char* format, va_list arguments);

private:
    CKLFileStream m_file;
    CKLThreadSync m_sync;
    bool m_flag1;
    bool m_enable;
    bool m_flag3;
    long double m_value;
};

// Class-wide state of the debug log: a lock-file holder and a path, neither ever used.
class CKLLogDebug {
public:
    static CKLFileLock m_objFileLock;
    static CKLString m_strFilePath;
};

class CKLLogProcessCommunicator : public CKLProcessCommunicator {
public:
    // Refuses: the log channel is opened only under a formed name.
    bool Open(const char* name, bool receiver) override;
    virtual bool Open(_KL_TRACE_RECV_MODE mode, const char* name, const char* suffix, bool receiver);
};

class CKLLogSender {
public:
    CKLLogSender();
    virtual ~CKLLogSender();

private:
    CKLLogProcessCommunicator m_communicator;
    CKLString m_first;
    CKLString m_second;
};

class CKLTrace {
public:
    static void OutputDebug(const char* tag, const char* file, int line, unsigned char level, const char* format, ...);

    static CKLString m_strRecvMutexName;
    static CKLThreadSync m_ThreadSync;
    static CKLLogSender m_LogSender;
};
