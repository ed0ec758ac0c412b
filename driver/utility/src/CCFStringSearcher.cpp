#include <driver/utility/CCFStringSearcher.h>

#include <driver/utility/CException.h>

CCFStringSearcher::CCFStringSearcher(void const* string)
{
    ThrowIfError(Create(string));
    ResetSearchStringRange();
}

DriverStatus CCFStringSearcher::SetSearchString(void const* string)
{
    DriverStatus status = Create(string);
    ResetSearchStringRange();
    return status;
}

void CCFStringSearcher::ResetSearchStringRange()
{
    std::int32_t length = IsValid() ? GetLength() : 0;
    m_next = MakeTextRange(0, length);
    m_front = m_next;
    m_match = MakeTextRange(-1, 0);
}

unsigned char CCFStringSearcher::Search(void const* text, TextRange range, CompareOptions options, TextRange* found)
{
    TextRange match{-1, 0};
    unsigned char ok = FindWithOptions(text, range, options, &match);
    m_match = ok ? match : MakeTextRange(-1, 0);
    m_front = ok ? MakeTextRange(0, match.location) : MakeTextRange(0, 0);
    SetNextSearchStringRange();
    if (found)
        *found = m_match;
    return ok;
}

unsigned char CCFStringSearcher::FindFront(void const* text, TextRange* found, CompareOptions options)
{
    ResetSearchStringRange();
    return Search(text, m_next, options & ~kCompareBackwards, found);
}

unsigned char CCFStringSearcher::FindNext(void const* text, TextRange* found, CompareOptions options)
{
    if (m_next.length == 0 && m_next.location >= GetLength()) {
        m_match = MakeTextRange(-1, 0);
        m_front = MakeTextRange(0, 0);
        if (found)
            *found = m_match;
        return 0;
    }
    return Search(text, m_next, options & ~kCompareBackwards, found);
}

unsigned char CCFStringSearcher::FindBack(void const* text, TextRange* found, CompareOptions options)
{
    ResetSearchStringRange();
    return Search(text, m_next, options | kCompareBackwards, found);
}

void CCFStringSearcher::SetNextSearchStringRange()
{
    std::int32_t length = GetLength();
    if (m_match.location >= 0) {
        std::int32_t start = m_match.location + m_match.length;
        m_next = MakeTextRange(start, length - start);
    } else {
        m_next = MakeTextRange(length, 0);
    }
}

DriverStatus CCFStringSearcher::CreateNextSearchRangeString(CCFString* out) const
{
    if (!out)
        return kDriverMemFullErr;
    if (m_next.length == 0 && m_next.location >= GetLength())
        return kDriverParamErr;
    return out->Create(GetTypeRef(), &m_next);
}
