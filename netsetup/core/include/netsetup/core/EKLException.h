// The exception family that is the engine's error channel.
//
// An exception is created with new, thrown as a pointer to its own class and caught as a pointer;
// whoever catches it and does not throw it on releases it with Destroy(). It is never copied. The
// trace line names the class and its fields, never the tag, source name or line.
#pragma once

#include <netsetup/core/CKLString.h>

#include <cstdint>

class EKLException {
public:
    EKLException(const char* logTag, const char* fileName, int line);
    virtual ~EKLException();
    EKLException(const EKLException&) = delete;
    EKLException& operator=(const EKLException&) = delete;

    virtual CKLString GetClassName() const;
    virtual void Destroy();
    // Releases `e`; a null pointer is ignored.
    static void Destroy(EKLException* e);
    virtual const CKLString& GetLogId() const;
    virtual const CKLString& GetFileName() const;
    virtual int GetLine() const;
    virtual CKLString ToTraceString() const;

private:
    CKLString m_logTag;
    CKLString m_fileName;
    int32_t m_line;
};

// Declares a member that adds no field: its class name is its trace.
#define KL_DECLARE_PLAIN_EXCEPTION(Name)                                      \
    class Name : public EKLException {                                        \
    public:                                                                   \
        Name(const char* logTag, const char* fileName, int line)              \
            : EKLException(logTag, fileName, line) {}                         \
        CKLString GetClassName() const override { return CKLString(#Name); } \
        CKLString ToTraceString() const override { return CKLString(#Name); } \
    }

KL_DECLARE_PLAIN_EXCEPTION(EKLInvalidCallException);
KL_DECLARE_PLAIN_EXCEPTION(EKLInvalidParamException);
KL_DECLARE_PLAIN_EXCEPTION(EKLLockException);
KL_DECLARE_PLAIN_EXCEPTION(EKLMemoryAllocException);
KL_DECLARE_PLAIN_EXCEPTION(EKLNullObjectException);
KL_DECLARE_PLAIN_EXCEPTION(EKLStartThreadException);
KL_DECLARE_PLAIN_EXCEPTION(EKLStopFunctionException);
KL_DECLARE_PLAIN_EXCEPTION(EKLUnlockException);

class EKLTimeoutException : public EKLException {
public:
    EKLTimeoutException(const char* logTag, const char* fileName, int line, bool = false)
        : EKLException(logTag, fileName, line) {}
    CKLString GetClassName() const override { return CKLString("EKLTimeoutException"); }
    CKLString ToTraceString() const override { return CKLString("EKLTimeoutException"); }
};

class EKLErrorResultException : public EKLException {
public:
    EKLErrorResultException(const char* logTag, const char* fileName, int line, const char* protocolName,
                            int resultCode);
    CKLString GetClassName() const override;
    CKLString ToTraceString() const override;
    virtual const CKLString& GetProtocolName() const;
    virtual int GetResultCode() const;

private:
    CKLString m_protocolName;
    int32_t m_resultCode;
};

// The constructor takes the code before the address; the address of none is empty.
class EKLCommunicationException : public EKLException {
public:
    EKLCommunicationException(const char* logTag, const char* fileName, int line, int systemErrorCode,
                              const char* address, bool = false);
    CKLString GetClassName() const override;
    CKLString ToTraceString() const override;
    virtual int GetSystemErrorCode() const;
    virtual const CKLString& GetAddress() const;

private:
    CKLString m_address;
    int32_t m_systemErrorCode;
};

class EKLIOException : public EKLException {
public:
    EKLIOException(const char* logTag, const char* fileName, int line, const char* filePath, int systemErrorCode);
    CKLString GetClassName() const override;
    CKLString ToTraceString() const override;
    virtual const CKLString& GetFilePath() const;
    virtual int GetSystemErrorCode() const;

private:
    CKLString m_filePath;
    int32_t m_systemErrorCode;
};

class EKLOpenException : public EKLException {
public:
    EKLOpenException(const char* logTag, const char* fileName, int line, const char* filePath, int systemErrorCode);
    CKLString GetClassName() const override;
    CKLString ToTraceString() const override;
    virtual const CKLString& GetFilePath() const;
    virtual int GetSystemErrorCode() const;

private:
    CKLString m_filePath;
    int32_t m_systemErrorCode;
};

class EKLNotExistException : public EKLException {
public:
    EKLNotExistException(const char* logTag, const char* fileName, int line, const char* name);
    CKLString GetClassName() const override;
    CKLString ToTraceString() const override;

private:
    CKLString m_name;
};

class EKLUnsupportedException : public EKLException {
public:
    EKLUnsupportedException(const char* logTag, const char* fileName, int line, const char* methodName);
    CKLString GetClassName() const override;
    CKLString ToTraceString() const override;
    virtual const CKLString& GetMethodName() const;

private:
    CKLString m_methodName;
};

class EKLUnexpectedException : public EKLException {
public:
    EKLUnexpectedException(const char* logTag, const char* fileName, int line);
    EKLUnexpectedException(const char* logTag, const char* fileName, int line, const char* detail);
    EKLUnexpectedException(const char* logTag, const char* fileName, int line, int64_t signedValue);
    EKLUnexpectedException(const char* logTag, const char* fileName, int line, uint64_t unsignedValue);
    CKLString GetClassName() const override;
    CKLString ToTraceString() const override;

    uint64_t GetUnsignedErrorValue() const { return m_unsignedValue; }
    int64_t GetSignedErrorValue() const { return m_signedValue; }
    const CKLString& GetDetailText() const { return m_detail; }

private:
    uint64_t m_unsignedValue = 0;
    int64_t m_signedValue = 0;
    CKLString m_detail;
};

// Called inside catch (...): throws what escaped a guarded body on as a member of the family.
// Engine exceptions pass unchanged; allocation failures become EKLMemoryAllocException; integers,
// C strings and standard exceptions become EKLUnexpectedException carrying them; anything else an
// empty EKLUnexpectedException. The replacement carries the guard's tag, source name and line.
[[noreturn]] void KLTranslateCurrentException(const char* logTag, const char* fileName, int line);

// Runs a body under the translation: KL_TRY { ... } KL_TRANSLATE("KLStd", "KLFileStream")
#define KL_TRY try
#define KL_TRANSLATE(tag, file) \
    catch (...) { KLTranslateCurrentException(tag, file, __LINE__); }

// Raises a family member with the current line: KL_THROW(EKLInvalidParamException, tag, file).
#define KL_THROW(Type, tag, file, ...) throw new Type(tag, file, __LINE__ __VA_OPT__(,) __VA_ARGS__)
