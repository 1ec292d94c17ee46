#pragma once
// The subtitle file of a movie (".qks"): a Lua script that defines up to two global tables, each a
// sequence from index 1 that ends at the first nil:
//
//   subtitles   = { { text key, start, end, always, notInEnglish }, ... }
//   extratitles = { { x, y, text key, start, end, leftAligned, scale }, ... }
//
// Times are seconds of movie time; x and y are fractions of the movie element's width and height
// from its top-left corner; scale is relative to the movie element's height (default 1). A value
// that is missing or of another type takes its default (empty text, 0, false; scale 1); a string
// that Lua reads as a number counts as a number and a number as a string. A missing table counts
// as empty.
//
// The script runs in a Lua state of its own with the base and table libraries only, under the
// limits of data scripts, so it can neither see nor change the game's state nor hang the game.
#include "core/String.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class cGuiText;
class cScriptContext;

struct SubtitleLine {
    cString text;
    float start = 0.0f;
    float end = 0.0f;
    bool always = false;
    bool notInEnglish = false;
};

struct ExtraTitle {
    cString text;
    float start = 0.0f;
    float end = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    // The copy of the subtitle text element that shows the title (the movie element makes it).
    cGuiText* element = nullptr;
    bool leftAligned = false;
    float scale = 1.0f;
};

// More rows than this in one table are not read (a log line names the file); the rows that fit are.
inline constexpr int32_t kMaxSubtitleRows = 100000;

// Reads the two tables from the globals of a state that ran a subtitle file; fileName is for the
// log line of a table past the row limit.
void ReadSubtitleTables(cScriptContext& context, std::vector<SubtitleLine>& lines, std::vector<ExtraTitle>& titles,
                        const char* fileName = "(subtitle text)");
// Runs the file through the file system and reads it. False when the state could not be opened.
bool ReadSubtitleFile(const cString& fileName, std::vector<SubtitleLine>& lines, std::vector<ExtraTitle>& titles);
// The same for a file's bytes.
bool ReadSubtitleText(const char* bytes, size_t size, std::vector<SubtitleLine>& lines,
                      std::vector<ExtraTitle>& titles);
