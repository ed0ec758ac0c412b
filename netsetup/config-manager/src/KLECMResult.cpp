// The result and exception translation of the configuration manager's entry points.
#include <netsetup/config-manager/KLECMResult.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/xml-script/EKLXmlException.h>

#include <cstdint>
#include <exception>
#include <new>

// Translates the exception being handled into a result value, into a thrown EKLException pointer,
// or into nothing. Each function rethrows it with a bare throw and sorts it by handler, so they
// must be called from inside a catch block; with no exception in flight the throw ends the
// program. Library exceptions travel as pointers, and a handler that stops one here also destroys
// it.
_KLECM_RESULT KLECMResultOfCurrentException() noexcept
{
    try {
        throw;
    } catch (_KLECM_RESULT result) {
        return result;
    } catch (EKLXmlException* e) {
        // Handlers are tried from top to bottom, so the specific types stand before EKLException*,
        // which would also take pointers to types derived from it.
        EKLException::Destroy(e);
        return KLECM_RESULT_XML_ERROR;
    } catch (EKLMemoryAllocException* e) {
        EKLException::Destroy(e);
        return KLECM_RESULT_MEMORY_ERROR;
    } catch (EKLCommunicationException* e) {
        EKLException::Destroy(e);
        return KLECM_RESULT_COMMUNICATION_ERROR;
    } catch (EKLException* e) {
        EKLException::Destroy(e);
        return KLECM_RESULT_INTERNAL_ERROR;
    } catch (...) {
        return KLECM_RESULT_UNEXPECTED_ERROR;
    }
}

void KLECMRethrowAsFamily(const char* fileName, int line)
{
    try {
        throw;
    } catch (EKLException*) {
        // The same pointer travels on, so whoever catches it next has to destroy it.
        throw;
    } catch (const std::bad_alloc&) {
        // std::bad_alloc is itself a std::exception, so it must be caught before the general
        // handler further down.
        throw new EKLMemoryAllocException("KLECM", fileName, line);
    } catch (int value) {
        // Handlers do not convert between integer types, so each width and signedness needs one of
        // its own.
        throw new EKLUnexpectedException("KLECM", fileName, line, static_cast<int64_t>(value));
    } catch (long value) {
        throw new EKLUnexpectedException("KLECM", fileName, line, static_cast<int64_t>(value));
    } catch (unsigned value) {
        throw new EKLUnexpectedException("KLECM", fileName, line, static_cast<uint64_t>(value));
    } catch (unsigned long value) {
        throw new EKLUnexpectedException("KLECM", fileName, line, static_cast<uint64_t>(value));
    } catch (const char* text) {
        throw new EKLUnexpectedException("KLECM", fileName, line, text);
    } catch (const std::exception& e) {
        throw new EKLUnexpectedException("KLECM", fileName, line, e.what());
    } catch (...) {
        throw new EKLUnexpectedException("KLECM", fileName, line);
    }
}

void KLECMSwallowCurrentException() noexcept
{
    try {
        throw;
    } catch (EKLException* e) {
        EKLException::Destroy(e);
    } catch (...) {
    }
}
