#include "gui/elements/SubtitleFile.h"

#include "core/DebugLog.h"
#include "script/ScriptContext.h"
#include "script/ScriptLimitGuard.h"
#include "script/ScriptValue.h"

#include <cctype>
#include <cstdlib>

namespace {

// Lua's own reading of a string as a number: the whole text, blanks around it allowed.
bool TextAsNumber(const char* text, float& out) {
    if (!text) return false;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text) return false;
    while (*end && std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    if (*end) return false;
    out = static_cast<float>(value);
    return true;
}

float Number(const cScriptValue& value, float fallback) {
    if (value.IsNumber()) return value.ToFloat();
    float parsed = 0.0f;
    if (value.IsString() && TextAsNumber(value.ToString(), parsed)) return parsed;
    return fallback;
}

cString Text(const cScriptValue& value) {
    if (value.IsString() || value.IsNumber()) return cString(value.ToString());
    return cString();
}

bool Flag(const cScriptValue& value) {
    return value.IsBool() && value.ToBool();
}

} // namespace

namespace {

// Logs a table that goes on past the row limit: the rows that fit are kept.
void ReportRowLimit(const cScriptValue& table, const char* tableName, const char* fileName) {
    const cScriptValue next = table.Index(kMaxSubtitleRows + 1);
    if (next.IsNil() || next.IsInvalid()) return;
    DebugPrintLine("Subtitles %s: \"%s\" holds more than %d rows; the rest is not read", fileName, tableName,
                   kMaxSubtitleRows);
}

} // namespace

void ReadSubtitleTables(cScriptContext& context, std::vector<SubtitleLine>& lines, std::vector<ExtraTitle>& titles,
                        const char* fileName) {
    const cScriptValue globals = context.Globals();
    const cScriptValue subtitles = globals.Field("subtitles");
    if (subtitles.IsTable())
        for (int32_t i = 1;; ++i) {
            if (i > kMaxSubtitleRows) {
                ReportRowLimit(subtitles, "subtitles", fileName);
                break;
            }
            const cScriptValue row = subtitles.Index(i);
            if (row.IsNil() || row.IsInvalid()) break;
            SubtitleLine& line = lines.emplace_back();
            line.text = Text(row.Index(1));
            line.start = Number(row.Index(2), 0.0f);
            line.end = Number(row.Index(3), 0.0f);
            line.always = Flag(row.Index(4));
            line.notInEnglish = Flag(row.Index(5));
        }
    const cScriptValue extras = globals.Field("extratitles");
    if (extras.IsTable())
        for (int32_t i = 1;; ++i) {
            if (i > kMaxSubtitleRows) {
                ReportRowLimit(extras, "extratitles", fileName);
                break;
            }
            const cScriptValue row = extras.Index(i);
            if (row.IsNil() || row.IsInvalid()) break;
            ExtraTitle& title = titles.emplace_back();
            title.x = Number(row.Index(1), 0.0f);
            title.y = Number(row.Index(2), 0.0f);
            title.text = Text(row.Index(3));
            title.start = Number(row.Index(4), 0.0f);
            title.end = Number(row.Index(5), 0.0f);
            title.leftAligned = Flag(row.Index(6));
            title.scale = Number(row.Index(7), 1.0f);
        }
}

bool ReadSubtitleFile(const cString& fileName, std::vector<SubtitleLine>& lines, std::vector<ExtraTitle>& titles) {
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBaseTable, kDataScriptLimits)) return false;
    context.RunFileAll(fileName, false);
    ReadSubtitleTables(context, lines, titles, fileName.CStr());
    context.Close();
    return true;
}

bool ReadSubtitleText(const char* bytes, size_t size, std::vector<SubtitleLine>& lines,
                      std::vector<ExtraTitle>& titles) {
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBaseTable, kDataScriptLimits)) return false;
    context.DoBuffer(bytes, static_cast<int32_t>(size));
    ReadSubtitleTables(context, lines, titles);
    context.Close();
    return true;
}
