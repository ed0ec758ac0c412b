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
    unsigned char FindFront(void const* text, TextRange* found = nullptr, CompareOptions options = 0);
    unsigned char FindNext(void const* text, TextRange* found = nullptr, CompareOptions options = 0);
    unsigned char FindBack(void const* text, TextRange* found = nullptr, CompareOptions options = 0);
    void SetNextSearchStringRange();
    // The text of the next search range into `out` through its own range creator; -50 when that range is
    // empty at the end of the string.
    DriverStatus CreateNextSearchRangeString(CCFString* out) const;

    TextRange GetLastMatch() const { return m_match; }
    TextRange GetNextSearchRange() const { return m_next; }
    TextRange GetFrontRange() const { return m_front; }

private:
    unsigned char Search(void const* text, TextRange range, CompareOptions options, TextRange* found);
    TextRange m_match{-1, 0};
    TextRange m_next{0, 0};
    TextRange m_front{0, 0};
};
