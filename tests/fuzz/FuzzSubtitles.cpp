// Runs the input as a movie's subtitle file (".qks") in its own limited Lua state and reads its two
// tables; every row read must keep within the row limit.
#include "gui/elements/SubtitleFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<SubtitleLine> lines;
    std::vector<ExtraTitle> titles;
    ReadSubtitleText(reinterpret_cast<const char*>(data), size, lines, titles);
    if (lines.size() > kMaxSubtitleRows || titles.size() > kMaxSubtitleRows) __builtin_trap();
    for (const ExtraTitle& title : titles)
        if (title.element) __builtin_trap();
    return 0;
}
