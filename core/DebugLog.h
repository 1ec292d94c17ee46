#pragma once
// The diagnostic log: where the engine's services describe what they did ("ERROR: Failed to open
// %s", the file system's trace lines). It writes nothing unless a sink is installed; a developer
// build or a test installs one to read the lines. Formatting is skipped while no sink is set.
#include <cstdarg>

using DebugLogSink = void (*)(const char* line);

// Formats the line with printf rules and hands it to the sink, if any.
void DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The engine's debug line formatters: each formats with printf rules, cuts the text to its limit
// and hands it to the sink, if any. DebugPrintLine and DebugPrintLong end the text with a line
// end; DebugPrintShort does not.
constexpr int kDebugLineLimit = 255;
constexpr int kDebugLongLimit = 4092;
void DebugPrintLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DebugPrintLong(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DebugPrintShort(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Installs the sink (null removes it); any thread may log while a sink is set.
void SetDebugLogSink(DebugLogSink sink);
bool HasDebugLogSink();
