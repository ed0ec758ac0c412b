// Exception mapping of the facade and its managers.
#include <netsetup/managers/KLHBKResult.h>

#include <netsetup/core/EKLException.h>
#include <netsetup/xml-script/EKLXmlException.h>

// Call it from inside a catch block: it throws the current exception again to sort it by type, and
// with none active the program would terminate. Exceptions thrown as pointers are destroyed here.
_KLHBK_RESULT KLHBKResultOfCurrentException() noexcept
{
    try {
        throw;
    } catch (_KLHBK_RESULT result) {
        return result;
    } catch (_KLECM_RESULT result) {
        return static_cast<_KLHBK_RESULT>(result);
    } catch (EKLXmlException* e) {
        EKLException::Destroy(e);
        return KLHBK_RESULT_XML_ERROR;
    } catch (EKLMemoryAllocException* e) {
        // Handlers are tried in order, so the general EKLException* has to stay below the specific
        // types.
        EKLException::Destroy(e);
        return KLHBK_RESULT_MEMORY_ERROR;
    } catch (EKLException* e) {
        EKLException::Destroy(e);
        return KLHBK_RESULT_ENGINE_ERROR;
    } catch (...) {
        return KLHBK_RESULT_UNEXPECTED_ERROR;
    }
}

// Like the mapping above it needs an active exception, but it drops the result after freeing the
// object.
void KLHBKSwallowCurrentException() noexcept
{
    try {
        throw;
    } catch (EKLException* e) {
        EKLException::Destroy(e);
    } catch (...) {
    }
}

void KLHBKTranslateCurrentException(const char* sourceName, int line)
{
    KLTranslateCurrentException("KLHBK", sourceName, line);
}
