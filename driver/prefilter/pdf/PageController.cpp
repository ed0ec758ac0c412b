// Page counter of a rewrite.
#include "pdf/PageController.h"

PageController::PageController(long pageCount) : m_pageCount(pageCount > 0 ? pageCount : 1) {}

short PageController::getPageNumber()
{
    // Page numbers are 16-bit throughout the driver; pages past that range are never handed out.
    if (m_nextPage > m_pageCount || m_nextPage > 32767)
        return kEndOfPages;
    return static_cast<short>(m_nextPage++);
}
