#include "core/text/TextFormat.h"

#include "core/text/TextHelpers.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {

std::atomic<LanguageSource> g_languageSource{nullptr};

constexpr const char* kMonthKeys[12] = {
    "globals.date_jan", "globals.date_feb", "globals.date_mar", "globals.date_apr",
    "globals.date_may", "globals.date_jun", "globals.date_jul", "globals.date_aug",
    "globals.date_sep", "globals.date_oct", "globals.date_nov", "globals.date_dec",
};

} // namespace

const char* FormatText(const char* format, ...) {
    // One buffer per thread: two threads formatting at once would otherwise overwrite each
    // other's text.
    thread_local char buffer[kFormatTextSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

const char* FormatString32(char (&buffer)[32], const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

const char* MonthKey(int32_t month) {
    return month >= 1 && month <= 12 ? kMonthKeys[month - 1] : "";
}

void FormatDate(cString& out, int32_t year, int32_t month, int32_t day, const char* language) {
    const char* key = MonthKey(month);
    char text[128];
    if (StrCmpNoCaseNull(language, "french") == 0 || StrCmpNoCaseNull(language, "italian") == 0) {
        std::snprintf(text, sizeof text, "%d| |%s|. %d", day, key, year);
    } else if (StrCmpNoCaseNull(language, "spanish") == 0) {
        std::snprintf(text, sizeof text, "%d| |.de |%s| |.de |%d", day, key, year);
    } else if (StrCmpNoCaseNull(language, "german") == 0) {
        std::snprintf(text, sizeof text, "%d. |%s| %d", day, key, year);
    } else {
        std::snprintf(text, sizeof text, "%s| %d, %d", key, day, year);
    }
    out.AssignText(text);
}

void FormatDate(cString& out, int32_t year, int32_t month, int32_t day) {
    LanguageSource source = g_languageSource.load(std::memory_order_acquire);
    cString language = source ? source() : cString();
    FormatDate(out, year, month, day, language.CStr());
}

void SetLanguageSource(LanguageSource source) {
    g_languageSource.store(source, std::memory_order_release);
}

cString FloatToText(float value) {
    // "%f" of the largest float takes 46 characters.
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return cString(text);
}

cString ConcatTextString(const char* text, const cString& s) {
    return cString(text).Concat(s);
}
