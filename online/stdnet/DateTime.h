#pragma once
// Calendar time in UTC: built from the clock or from the three HTTP date layouts, converted to and
// from seconds since 1970, printed in the RFC 1123 form.
#include "online/stdnet/MemoryPooledObject.h"
#include "online/stdnet/String.h"

#include <cstdint>

namespace xqstdnet {

bool IsLeapYear(int32_t year);
int32_t GetDaysInMonth(int32_t year, int32_t month);
// Seconds since 1970 by the system clock plus the process-wide offset (0 unless set).
int64_t GetCurrentSeconds();
void SetClockOffset(int64_t seconds);
int64_t GetClockOffset();

class ZDateTime : public ZMemoryPooledObject {
public:
    ZDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);
    // An RFC 1123, RFC 850 or asctime date; anything else (or empty text) gives the current time.
    explicit ZDateTime(const ZString& text);
    ZDateTime(const ZDateTime&) = default;
    ZDateTime& operator=(const ZDateTime&) = default;

    static ZDateTime FromSeconds(int64_t seconds);
    static ZDateTime Now();

    int64_t ToSeconds() const;
    // 0 is Monday.
    int32_t GetWeekDay() const;
    ZString Format() const;

    int32_t GetYear() const { return year; }
    int32_t GetMonth() const { return month; }
    int32_t GetDay() const { return day; }
    int32_t GetHour() const { return seconds / 3600; }
    int32_t GetMinute() const { return seconds / 60 % 60; }
    int32_t GetSecond() const { return seconds % 60; }
    int32_t GetSecondsOfDay() const { return seconds; }

    bool operator<(const ZDateTime& other) const;
    bool operator>(const ZDateTime& other) const { return other < *this; }
    bool operator<=(const ZDateTime& other) const { return !(other < *this); }
    bool operator>=(const ZDateTime& other) const { return !(*this < other); }
    bool operator==(const ZDateTime& other) const;
    bool operator!=(const ZDateTime& other) const { return !(*this == other); }

    bool ParseRfc1123(const ZString& text);
    bool ParseRfc850(const ZString& text);
    bool ParseAsctime(const ZString& text);

private:
    ZDateTime() = default;
    void Normalise();

    int32_t year = 1970;
    int32_t month = 1;
    int32_t day = 1;
    int32_t seconds = 0;
};

} // namespace xqstdnet
