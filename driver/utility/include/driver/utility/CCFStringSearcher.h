// Walks a string occurrence by occurrence: after each match the next search starts behind it, and the
// front range covers the text before it.
#pragma once

#include <driver/utility/CCFString.h>

class CCFStringSearcher : public CCFString {
public:
    CCFStringSearcher() { ResetSearchStringRange(); }
    // Holds a copy of the string; throws CException when there is none.
    explicit CCFStringSearcher(void const* string);

    DriverStatus SetSearchString(void const* string);
    void ResetSearchStringRange();
    unsigned char FindFront(void const* text, CFRange* found = nullptr, CFStringCompareFlags options = 0);
    unsigned char FindNext(void const* text, CFRange* found = nullptr, CFStringCompareFlags options = 0);
    unsigned char FindBack(void const* text, CFRange* found = nullptr, CFStringCompareFlags options = 0);
    void SetNextSearchStringRange();
    // The text of the next search range into `out` through its own range creator; -50 when that range is
    // empty at the end of the string.
    DriverStatus CreateNextSearchRangeString(CCFString* out) const;

    CFRange GetLastMatch() const { return m_match; }
    CFRange GetNextSearchRange() const { return m_next; }
    CFRange GetFrontRange() const { return m_front; }

private:
    unsigned char Search(void const* text, CFRange range, CFStringCompareFlags options, CFRange* found);
    CFRange m_match{-1, 0};
    CFRange m_next{0, 0};
    CFRange m_front{0, 0};
};
