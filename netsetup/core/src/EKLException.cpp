// The exception family and the translation that guards public operations.
#include <netsetup/core/EKLException.h>

#include <exception>
#include <new>

// Implements exceptions that are created with new, thrown as pointers and released through Destroy
// by whoever catches them. The base keeps the log tag, file label and line, and the derived
// classes add the details of one kind of failure. Each ToTraceString starts with the class name
// and appends those details, but leaves out tag, file and line, which a logger has to fetch
// separately. KLTranslateCurrentException turns whatever a guarded operation threw into this
// family, so callers need to catch only EKLException pointers.
EKLException::EKLException(const char* logTag, const char* fileName, int line)
    : m_logTag(logTag), m_fileName(fileName), m_line(line)
{
}

EKLException::~EKLException() = default;

CKLString EKLException::GetClassName() const { return CKLString("EKLException"); }
// Valid only for objects made with new. The exception must not be touched afterwards, and
// references obtained from its getters end with it.
void EKLException::Destroy() { delete this; }
// Accepts null, since deleting a null pointer does nothing.
void EKLException::Destroy(EKLException* e) { delete e; }
const CKLString& EKLException::GetLogId() const { return m_logTag; }
const CKLString& EKLException::GetFileName() const { return m_fileName; }
int EKLException::GetLine() const { return m_line; }
CKLString EKLException::ToTraceString() const { return CKLString("EKLException"); }

namespace {

// Joins a label and a decimal number: ": Result code=" with -5 gives ": Result code=-5".
CKLString withNumber(const char* text, long long value)
{
    CKLString number;
    number.Int64ToString(value);
    CKLString result(text);
    result += number;
    return result;
}

} // namespace

EKLErrorResultException::EKLErrorResultException(const char* logTag, const char* fileName, int line,
                                                 const char* protocolName, int resultCode)
    : EKLException(logTag, fileName, line), m_protocolName(protocolName), m_resultCode(resultCode)
{
}
CKLString EKLErrorResultException::GetClassName() const { return CKLString("EKLErrorResultException"); }
// For protocol "HTTP" and code 404 the text is "EKLErrorResultException: ProtocolName=HTTP: Result
// code=404".
CKLString EKLErrorResultException::ToTraceString() const
{
    CKLString trace("EKLErrorResultException: ProtocolName=");
    trace += m_protocolName;
    trace += withNumber(": Result code=", m_resultCode);
    return trace;
}
const CKLString& EKLErrorResultException::GetProtocolName() const { return m_protocolName; }
int EKLErrorResultException::GetResultCode() const { return m_resultCode; }

// The last bool is accepted but unnamed, so its value has no effect on the object.
EKLCommunicationException::EKLCommunicationException(const char* logTag, const char* fileName, int line,
                                                     int systemErrorCode, const char* address, bool)
    : EKLException(logTag, fileName, line), m_address(address), m_systemErrorCode(systemErrorCode)
{
}
CKLString EKLCommunicationException::GetClassName() const { return CKLString("EKLCommunicationException"); }
// The system error code is written even when it is zero, unlike the codes in
// EKLUnexpectedException.
CKLString EKLCommunicationException::ToTraceString() const
{
    CKLString trace("EKLCommunicationException: Exception Address=");
    trace += m_address;
    trace += withNumber(": System ErrorCode=", m_systemErrorCode);
    return trace;
}
int EKLCommunicationException::GetSystemErrorCode() const { return m_systemErrorCode; }
const CKLString& EKLCommunicationException::GetAddress() const { return m_address; }

EKLIOException::EKLIOException(const char* logTag, const char* fileName, int line, const char* filePath,
                               int systemErrorCode)
    : EKLException(logTag, fileName, line), m_filePath(filePath), m_systemErrorCode(systemErrorCode)
{
}
CKLString EKLIOException::GetClassName() const { return CKLString("EKLIOException"); }
CKLString EKLIOException::ToTraceString() const
{
    CKLString trace("EKLIOException: File Path=");
    trace += m_filePath;
    trace += withNumber(": System ErrorCode=", m_systemErrorCode);
    return trace;
}
const CKLString& EKLIOException::GetFilePath() const { return m_filePath; }
int EKLIOException::GetSystemErrorCode() const { return m_systemErrorCode; }

// Holds the same data as EKLIOException but is a separate type, so a handler can tell a failed
// open from a later I/O failure.
EKLOpenException::EKLOpenException(const char* logTag, const char* fileName, int line, const char* filePath,
                                   int systemErrorCode)
    : EKLException(logTag, fileName, line), m_filePath(filePath), m_systemErrorCode(systemErrorCode)
{
}
CKLString EKLOpenException::GetClassName() const { return CKLString("EKLOpenException"); }
CKLString EKLOpenException::ToTraceString() const
{
    // The label reads "File path=" here and "File Path=" in EKLIOException, which matters to
    // anything that searches traces by exact case.
    CKLString trace("EKLOpenException: File path=");
    trace += m_filePath;
    trace += withNumber(": System ErrorCode=", m_systemErrorCode);
    return trace;
}
const CKLString& EKLOpenException::GetFilePath() const { return m_filePath; }
int EKLOpenException::GetSystemErrorCode() const { return m_systemErrorCode; }

EKLNotExistException::EKLNotExistException(const char* logTag, const char* fileName, int line, const char* name)
    : EKLException(logTag, fileName, line), m_name(name)
{
}
CKLString EKLNotExistException::GetClassName() const { return CKLString("EKLNotExistException"); }
CKLString EKLNotExistException::ToTraceString() const
{
    CKLString trace("EKLNotExistException: Name=");
    trace += m_name;
    return trace;
}

EKLUnsupportedException::EKLUnsupportedException(const char* logTag, const char* fileName, int line,
                                                 const char* methodName)
    : EKLException(logTag, fileName, line), m_methodName(methodName)
{
}
CKLString EKLUnsupportedException::GetClassName() const { return CKLString("EKLUnsupportedException"); }
CKLString EKLUnsupportedException::ToTraceString() const
{
    CKLString trace("EKLUnsupportedException: Method Name=");
    trace += m_methodName;
    return trace;
}
const CKLString& EKLUnsupportedException::GetMethodName() const { return m_methodName; }

// Each of the four constructors sets at most one detail. ToTraceString tells them apart by value,
// so the details left unset must be zero or empty.
EKLUnexpectedException::EKLUnexpectedException(const char* logTag, const char* fileName, int line)
    : EKLException(logTag, fileName, line)
{
}
EKLUnexpectedException::EKLUnexpectedException(const char* logTag, const char* fileName, int line, const char* detail)
    : EKLException(logTag, fileName, line), m_detail(detail)
{
}
// The signed and unsigned overloads make a plain int argument ambiguous, so callers cast to
// int64_t or uint64_t explicitly.
EKLUnexpectedException::EKLUnexpectedException(const char* logTag, const char* fileName, int line, int64_t signedValue)
    : EKLException(logTag, fileName, line), m_signedValue(signedValue)
{
}
EKLUnexpectedException::EKLUnexpectedException(const char* logTag, const char* fileName, int line,
                                               uint64_t unsignedValue)
    : EKLException(logTag, fileName, line), m_unsignedValue(unsignedValue)
{
}
CKLString EKLUnexpectedException::GetClassName() const { return CKLString("EKLUnexpectedException"); }
// Code 7 gives "EKLUnexpectedException: Error code=7" and the detail "bad" gives
// "EKLUnexpectedException : bad".
CKLString EKLUnexpectedException::ToTraceString() const
{
    CKLString trace("EKLUnexpectedException");
    // Zero stands for "no code", so an exception built from the value 0 traces as the bare class
    // name.
    if (m_unsignedValue != 0) {
        CKLString number;
        number.UInt64ToString(m_unsignedValue);
        trace += ": Error code=";
        trace += number;
    }
    if (m_signedValue != 0)
        trace += withNumber(": Error code=", m_signedValue);
    if (m_detail.GetLength() > 0) {
        trace += " : ";
        trace += m_detail;
    }
    return trace;
}

// Must be called from inside a catch handler, because the rethrow below ends the program through
// std::terminate when no exception is active. It never returns normally: every branch throws. The
// tag, file and line describe the guarding caller, not the place of the original throw.
void KLTranslateCurrentException(const char* logTag, const char* fileName, int line)
{
    try {
        // Rethrowing inside a try block lets the handlers below sort the active exception by its
        // type.
        throw;
    } catch (EKLException*) {
        // Members of the family pass through as the same object, so their original line and
        // details survive. This also matches pointers to derived classes.
        throw;
    } catch (long long v) {
        // Catch clauses do not apply integer conversions, so a thrown long would not match a long
        // long handler. That is why each integer type has its own clause, signed ones widening to
        // int64_t and unsigned ones to uint64_t.
        throw new EKLUnexpectedException(logTag, fileName, line, static_cast<int64_t>(v));
    } catch (long v) {
        throw new EKLUnexpectedException(logTag, fileName, line, static_cast<int64_t>(v));
    } catch (unsigned long long v) {
        throw new EKLUnexpectedException(logTag, fileName, line, static_cast<uint64_t>(v));
    } catch (unsigned long v) {
        throw new EKLUnexpectedException(logTag, fileName, line, static_cast<uint64_t>(v));
    } catch (int v) {
        throw new EKLUnexpectedException(logTag, fileName, line, static_cast<int64_t>(v));
    } catch (unsigned int v) {
        throw new EKLUnexpectedException(logTag, fileName, line, static_cast<uint64_t>(v));
    } catch (short v) {
        throw new EKLUnexpectedException(logTag, fileName, line, static_cast<int64_t>(v));
    } catch (unsigned short v) {
        throw new EKLUnexpectedException(logTag, fileName, line, static_cast<uint64_t>(v));
    } catch (char v) {
        // Whether plain char is signed depends on the platform. Going through signed char makes
        // the byte 0xFF report -1 everywhere.
        throw new EKLUnexpectedException(logTag, fileName, line, static_cast<int64_t>(static_cast<signed char>(v)));
    } catch (signed char v) {
        throw new EKLUnexpectedException(logTag, fileName, line, static_cast<int64_t>(v));
    } catch (unsigned char v) {
        // The same byte thrown as unsigned char reports 255.
        throw new EKLUnexpectedException(logTag, fileName, line, static_cast<uint64_t>(v));
    } catch (const char* text) {
        throw new EKLUnexpectedException(logTag, fileName, line, text);
    } catch (const std::bad_alloc&) {
        // Has to stand before std::exception, its base class, or memory failures would be reported
        // as unexpected ones.
        throw new EKLMemoryAllocException(logTag, fileName, line);
    } catch (const std::exception& e) {
        throw new EKLUnexpectedException(logTag, fileName, line, e.what());
    } catch (...) {
        // Catches what is left, such as a thrown std::string. Its content cannot be read here, so
        // only tag, file and line are passed on.
        throw new EKLUnexpectedException(logTag, fileName, line);
    }
}
