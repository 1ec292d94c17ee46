// Reads the input as a shader translation handed from a test's child to the runner; what it takes
// must come back the same when written out and read again.
#include "platform/graphics/HlslTranslationFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::sHlslTranslation taken;
    if (!platform::ParseHlslTranslationFile(std::string_view(reinterpret_cast<const char*>(data), size), taken))
        return 0;
    platform::sHlslTranslation again;
    if (!platform::ParseHlslTranslationFile(platform::HlslTranslationFileText(taken), again) ||
        again.key != taken.key || again.result.ok != taken.result.ok || again.result.code != taken.result.code ||
        again.result.listing != taken.result.listing || again.result.errors != taken.result.errors)
        std::abort();
    return 0;
}
