#include "online/stdnet/DateTime.h"

#include <cstdio>
#include <ctime>
#include <cwctype>

namespace xqstdnet {

namespace {

const char* const kMonths[13] = {"", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kShortDays[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char* const kLongDays[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const int32_t kDaysPerMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int32_t kSecondsPerDay = 86400;

int64_t clockOffset = 0;

// A reader of fixed character positions; every check fails past the end of the text.
class Cursor {
public:
    explicit Cursor(const ZString& text) : text(text) {}
    int32_t At(int32_t i) const { return text.CharAt(i); }
    bool Digit(int32_t i) const { return At(i) >= '0' && At(i) <= '9'; }
    bool Blank(int32_t i) const { return At(i) >= 0 && std::iswspace(static_cast<wint_t>(At(i))); }
    bool Char(int32_t i, char c) const { return At(i) == c; }
    bool Word(int32_t i, const char* word) const {
        for (int32_t k = 0; word[k]; ++k)
            if (At(i + k) != word[k]) return false;
        return true;
    }
    // n digits from i into value.
    bool Number(int32_t i, int32_t n, int32_t& value) const {
        value = 0;
        for (int32_t k = 0; k < n; ++k) {
            if (!Digit(i + k)) return false;
            value = value * 10 + (At(i + k) - '0');
        }
        return true;
    }
    // The month whose three-letter name starts at i (1-12), or 0.
    int32_t Month(int32_t i) const {
        for (int32_t m = 1; m <= 12; ++m)
            if (Word(i, kMonths[m])) return m;
        return 0;
    }
    // "hh:mm:ss" from i.
    bool Time(int32_t i, int32_t& h, int32_t& m, int32_t& s) const {
        return Number(i, 2, h) && Char(i + 2, ':') && Number(i + 3, 2, m) && Char(i + 5, ':') && Number(i + 6, 2, s);
    }

private:
    const ZString& text;
};

} // namespace

bool IsLeapYear(int32_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int32_t GetDaysInMonth(int32_t year, int32_t month) {
    if (month < 1 || month > 12) return 31;
    return month == 2 && IsLeapYear(year) ? 29 : kDaysPerMonth[month - 1];
}

int64_t GetCurrentSeconds() { return static_cast<int64_t>(std::time(nullptr)) + clockOffset; }
void SetClockOffset(int64_t seconds) { clockOffset = seconds; }
int64_t GetClockOffset() { return clockOffset; }

ZDateTime::ZDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
    : year(year), month(month), day(day), seconds(second + minute * 60 + hour * 3600) {
    Normalise();
}

ZDateTime::ZDateTime(const ZString& text) {
    if (text.HasText() && (ParseRfc1123(text) || ParseRfc850(text) || ParseAsctime(text))) {
        Normalise();
        return;
    }
    *this = Now();
}

void ZDateTime::Normalise() {
    while (month > 12) {
        ++year;
        month -= 12;
    }
    day += seconds / kSecondsPerDay;
    seconds %= kSecondsPerDay;
    while (month >= 1 && day > GetDaysInMonth(year, month)) {
        day -= GetDaysInMonth(year, month);
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
}

ZDateTime ZDateTime::FromSeconds(int64_t total) {
    ZDateTime made;
    int64_t rest = total;
    for (;;) {
        const int64_t yearLength = IsLeapYear(made.year) ? 31622400 : 31536000;
        if (rest < yearLength) break;
        rest -= yearLength;
        ++made.year;
    }
    // The remainder is under a year: it fits the seconds field before Normalise spreads it.
    made.seconds = static_cast<int32_t>(rest);
    made.Normalise();
    return made;
}

ZDateTime ZDateTime::Now() { return FromSeconds(GetCurrentSeconds()); }

int64_t ZDateTime::ToSeconds() const {
    int64_t days = 0;
    for (int32_t y = 1970; y < year; ++y) days += IsLeapYear(y) ? 366 : 365;
    for (int32_t m = 1; m < month && m <= 12; ++m) days += GetDaysInMonth(year, m);
    days += day - 1;
    return days * kSecondsPerDay + seconds;
}

int32_t ZDateTime::GetWeekDay() const {
    return static_cast<int32_t>((ToSeconds() / kSecondsPerDay + 3) % 7);
}

ZString ZDateTime::Format() const {
    const int32_t weekDay = GetWeekDay();
    char text[40];
    std::snprintf(text, sizeof(text), "%s, %02d %s %04d %02d:%02d:%02d GMT", kShortDays[(weekDay + 7) % 7], day,
                  month >= 1 && month <= 12 ? kMonths[month] : "", year, GetHour(), GetMinute(), GetSecond());
    return ZString(text);
}

bool ZDateTime::operator<(const ZDateTime& other) const {
    if (year != other.year) return year < other.year;
    if (month != other.month) return month < other.month;
    if (day != other.day) return day < other.day;
    return seconds < other.seconds;
}

bool ZDateTime::operator==(const ZDateTime& other) const {
    return year == other.year && month == other.month && day == other.day && seconds == other.seconds;
}

bool ZDateTime::ParseRfc1123(const ZString& text) {
    const Cursor c(text);
    int32_t at = 0;
    for (const char* name : kShortDays)
        if (c.Word(0, name) && c.Word(3, ", ")) at = 5;
    int32_t d, y, h, m, s;
    const int32_t mon = c.Month(at + 3);
    if (!c.Number(at, 2, d) || !c.Blank(at + 2) || mon == 0 || !c.Blank(at + 6) || !c.Number(at + 7, 4, y) ||
        !c.Blank(at + 11) || !c.Time(at + 12, h, m, s) || !c.Word(at + 20, " GMT"))
        return false;
    *this = ZDateTime(y, mon, d, h, m, s);
    return true;
}

bool ZDateTime::ParseRfc850(const ZString& text) {
    const Cursor c(text);
    int32_t at = -1;
    for (const char* name : kLongDays) {
        int32_t length = 0;
        while (name[length]) ++length;
        if (c.Word(0, name)) at = length;
    }
    if (at < 0) return false;
    int32_t d, y, h, m, s;
    const int32_t mon = c.Month(at + 5);
    if (!c.Char(at, ',') || !c.Blank(at + 1) || !c.Number(at + 2, 2, d) || !c.Char(at + 4, '-') || mon == 0 ||
        !c.Char(at + 8, '-') || !c.Number(at + 9, 2, y) || !c.Blank(at + 11) || !c.Time(at + 12, h, m, s) ||
        !c.Word(at + 20, " GMT"))
        return false;
    *this = ZDateTime(y < 50 ? 2000 + y : 1900 + y, mon, d, h, m, s);
    return true;
}

bool ZDateTime::ParseAsctime(const ZString& text) {
    const Cursor c(text);
    bool named = false;
    for (const char* name : kShortDays) named |= c.Word(0, name);
    const int32_t mon = c.Month(4);
    if (!named || !c.Char(3, ' ') || mon == 0 || !c.Blank(7)) return false;
    int32_t d, y, h, m, s;
    if (c.Blank(8)) {
        if (!c.Number(9, 1, d)) return false;
    } else if (!c.Number(8, 2, d)) {
        return false;
    }
    if (!c.Blank(10) || !c.Time(11, h, m, s) || !c.Blank(19) || !c.Number(20, 4, y)) return false;
    *this = ZDateTime(y, mon, d, h, m, s);
    return true;
}

} // namespace xqstdnet
