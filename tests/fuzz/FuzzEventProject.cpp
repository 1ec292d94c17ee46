// Reads the input as an event project (".fev").
#include "platform/sound/EventProjectFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::sEventGroupInfo root;
    std::string error;
    if (!platform::ReadEventProjectFile(reinterpret_cast<const char*>(data), size, root, error) && error.empty())
        __builtin_trap();
    return 0;
}
