// The engine's date-and-time value: a calendar date and wall-clock time to the millisecond, an
// optional offset from UTC, and a fax-time mode (hour and minute only).
//
// Text form "YYYY/MM/DD hh:mm:ss[+hh:mm]" or "hh:mm"; byte forms of 8 or 11 bytes (the SNMP
// DateAndTime layout) or 2 bytes. The readers are all or nothing: bad input changes nothing.
#pragma once

#include <netsetup/core/CKLByteArray.h>
#include <netsetup/core/CKLString.h>

#include <cstdint>

class CKLDateTime {
public:
    CKLDateTime();
    virtual ~CKLDateTime();
    CKLDateTime(const CKLDateTime& other) = default;

    virtual int GetLength();
    virtual CKLString ToString() const;
    // Seconds from `other` to this value (positive when this is later).
    virtual int GetElapsedTime(const CKLDateTime& other) const;
    virtual bool Equals(const CKLDateTime& other);
    virtual CKLByteArray ToByteArray() const;
    virtual void Set(const unsigned char* bytes, int length);
    virtual bool Set(const char* text);
    virtual void Clear();
    virtual int GetYear() const;
    virtual int GetMonth() const;
    virtual int GetDay() const;
    virtual void SetYear(int year);
    virtual void SetMonth(int month);
    virtual void SetDay(int day);
    virtual int GetHour() const;
    virtual int GetMinute() const;
    virtual int GetSecond() const;
    virtual void SetHour(int hour);
    virtual void SetMinute(int minute);
    virtual void SetSecond(int second);
    virtual bool IsSupportTimeZone() const;
    virtual int GetTimeZone() const;
    virtual void SetTimeZone(int minutes);
    virtual void GetDate(int& year, int& month, int& day) const;
    virtual void SetDate(int year, int month, int day);
    virtual void SetTime(int hour, int minute, int second, int millisecond);
    virtual void GetTime(int& hour, int& minute, int& second) const;
    virtual void GetDateTime(int& year, int& month, int& day, int& hour, int& minute, int& second) const;
    // The current local time, to the second, from the platform clock.
    virtual void GetSystemTime();
    virtual CKLDateTime& operator=(const CKLDateTime& other);

    void SetData(long& seconds);
    void SetFaxTime(bool faxTime);
    CKLString GetFaxTimeString() const;
    CKLString GetDateString() const;
    CKLString GetTimeString() const;
    CKLString GetTimeZoneString() const;
    int GetMillisecondsInMinute() const;
    static CKLString zeroPadding(int value, int width);

private:
    long getTimeT() const;

    uint64_t m_value;
    bool m_timeZone;
    int32_t m_zoneMinutes;
    bool m_faxTime;
};
