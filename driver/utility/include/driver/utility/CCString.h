// A standard-library string that can also hand out a Pascal (length-prefixed) copy of its text.
#pragma once

#include <string>

class CCString : public std::string {
public:
    CCString() = default;
    CCString(const char* text) : std::string(text ? text : "") {}
    virtual ~CCString() = default;

    operator char const*() const { return c_str(); }
    // A Pascal copy (at most 255 bytes of the text) in the object's own buffer.
    operator unsigned char const*() { return p_str(); }
    const unsigned char* p_str();
    void CopyToPascal(unsigned char* destination) const;
    int atoi() const { return std::atoi(c_str()); }

private:
    unsigned char m_pascal[256] = {};
};
