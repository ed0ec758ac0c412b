// A growable byte string that is always NUL-terminated and may hold NUL bytes (the length decides).
//
// The buffer's capacity depends on the length only (multiples of 8 below 256, then of 256), so appending
// byte by byte reallocates only when the length crosses such a step.
#pragma once

class GString {
public:
    GString();
    explicit GString(const char* text);
    GString(const char* bytes, int length);
    explicit GString(const GString* other);
    ~GString();
    GString(const GString&) = delete;
    GString& operator=(const GString&) = delete;

    GString* copy() const { return new GString(this); }

    int getLength() const { return m_length; }
    char* getCString() const { return m_buffer; }
    char getChar(int index) const { return m_buffer[index]; }
    // The capacity the buffer has for a string of that length.
    static int capacityFor(int length);

    GString* append(char c);
    GString* append(const char* text);
    GString* append(const char* bytes, int length);
    GString* append(const GString* other);
    // Removes count bytes from position on; the run is clipped to the end of the string, and a count of
    // 0 or less or a position outside the string removes nothing.
    GString* del(int position, int count);
    GString* clear();

private:
    void resize(int newLength);

    int m_length = 0;
    char* m_buffer = nullptr;
};
