#pragma once
// A shader translation as a file: "KEY OK CODE LISTING ERRORS\n" (the key in hex, the flag 0 or 1,
// then the three lengths in bytes) followed by the three parts. The translator's folder of kept
// translations (HlslTranslator.h) holds one a file, and the test runner hands them between its
// forks in the same form.
#include "platform/graphics/HlslTranslator.h"

#include <cinttypes>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

inline std::string HlslTranslationFileText(const sHlslTranslation& translation) {
    const sHlslResult& result = translation.result;
    char header[96];
    std::snprintf(header, sizeof header, "%016" PRIx64 " %d %zu %zu %zu\n", translation.key, result.ok ? 1 : 0,
                  result.code.size(), result.listing.size(), result.errors.size());
    std::string text = header;
    text.append(result.code.begin(), result.code.end());
    return text + result.listing + result.errors;
}

// False when the text is not of that form: a header that does not parse whole, or lengths that do not
// add up to what follows it.
inline bool ParseHlslTranslationFile(std::string_view text, sHlslTranslation& translation) {
    const size_t lineEnd = text.find('\n');
    if (lineEnd == std::string_view::npos || lineEnd > 95) return false;
    const std::string header(text.substr(0, lineEnd));
    uint64_t key = 0;
    int ok = -1;
    size_t sizes[3] = {};
    int used = 0;
    if (std::sscanf(header.c_str(), "%" SCNx64 " %d %zu %zu %zu%n", &key, &ok, &sizes[0], &sizes[1], &sizes[2],
                    &used) != 5 ||
        static_cast<size_t>(used) != header.size() || (ok != 0 && ok != 1))
        return false;
    const std::string_view body = text.substr(lineEnd + 1);
    // Each length within what is left, so that their sum cannot wrap.
    for (const size_t size : sizes)
        if (size > body.size()) return false;
    if (sizes[0] + sizes[1] + sizes[2] != body.size()) return false;
    translation.key = key;
    translation.result.ok = ok == 1;
    translation.result.code.assign(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(sizes[0]));
    translation.result.listing = std::string(body.substr(sizes[0], sizes[1]));
    translation.result.errors = std::string(body.substr(sizes[0] + sizes[1]));
    return true;
}

} // namespace platform
