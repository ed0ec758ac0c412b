// Silent diagnostic channels and the date-time text for log names.
#include <netsetup/core/CKLDebugLogger.h>

#include <netsetup/core/CKLDateTime.h>
#include <netsetup/core/CKLStdCLib.h>

#include <platform/core/Clock.h>

#include <chrono>
#include <mutex>

namespace {

std::once_flag s_baseTimeOnce;
long double s_fileNameBaseTime = 0;

long double wallSeconds()
{
    auto since = platform::Clock::current().wallNow().time_since_epoch();
    return static_cast<long double>(std::chrono::duration_cast<std::chrono::microseconds>(since).count()) / 1e6L;
}

} // namespace

CKLFileLock CKLLogDebug::m_objFileLock;
CKLString CKLLogDebug::m_strFilePath;

CKLString CKLTrace::m_strRecvMutexName;
CKLThreadSync CKLTrace::m_ThreadSync;
CKLLogSender CKLTrace::m_LogSender;

void CKLTrace::OutputDebug(const char*, const char*, int, unsigned char, const char*, ...) {}

CKLDebugLogger::CKLDebugLogger() : m_flag1(false), m_enable(true), m_flag3(false), m_value(0) {}
CKLDebugLogger::~CKLDebugLogger() = default;

bool CKLDebugLogger::OpenLog(const char*, bool, bool, bool) { return true; }
void CKLDebugLogger::CloseLog() {}
bool CKLDebugLogger::IsOpenLog() const { return m_file.IsOpen(); }
void CKLDebugLogger::WriteLog(const char*) {}
void CKLDebugLogger::WriteLog(const CKLString&) {}
void CKLDebugLogger::WriteLog(const unsigned char*, int) {}
void CKLDebugLogger::WriteLogEx(const char*, int, const char*) {}
void CKLDebugLogger::WriteLogEx(const char*, int, const CKLString&) {}
void CKLDebugLogger::WriteLogEx(const char*, int, const unsigned char*, int) {}
void CKLDebugLogger::WriteLogFormat(const char*, ...) {}
void CKLDebugLogger::WriteLogFormatEx(const char*, int, const char*, ...) {}
void CKLDebugLogger::writeLogFormatEx(const char*, int, const char*, va_list) {}
void CKLDebugLogger::SetEnableLog(bool enable) { m_enable = enable; }
bool CKLDebugLogger::IsEnableLog() const { return m_enable; }

CKLString CKLDebugLogger::GetDefaultDebugLogDir(const char*, bool)
{
    return CKLString();
}

CKLString CKLDebugLogger::GetCurrentDateTimeString(bool forFileName)
{
    CKLDateTime now;
    now.GetSystemTime();
    CKLString text = now.GetDateString();
    text.Replace("/", "");
    if (forFileName) {
        std::call_once(s_baseTimeOnce, [] { s_fileNameBaseTime = wallSeconds(); });
        text += now.GetTimeString();
        char difference[64];
        CKLStdCLib::Sprintf(difference, sizeof difference, "_%013.06Lf", wallSeconds() - s_fileNameBaseTime);
        text += difference;
        text.Replace(".", "_");
    } else
        text += now.GetTimeString();
    text.Replace(":", "");
    text += "_";
    return text;
}

bool CKLLogProcessCommunicator::Open(const char*, bool)
{
    return false;
}

bool CKLLogProcessCommunicator::Open(_KL_TRACE_RECV_MODE mode, const char* name, const char* suffix, bool receiver)
{
    CKLString formed(name);
    if (mode == KL_TRACE_RECV_MODE_SUFFIX) {
        formed += "_";
        formed += suffix;
    }
    return CKLProcessCommunicator::Open(formed, receiver);
}

CKLLogSender::CKLLogSender() = default;

CKLLogSender::~CKLLogSender()
{
    if (m_communicator.IsOpen())
        m_communicator.Close();
}
