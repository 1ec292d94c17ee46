// Reads the input as a forwarded dialogue text (MT_MANAGE_DIALOGS) for the dialogue "d".
#include "mission/DialogForward.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<cString> messages;
    ReadDialogForwardText(reinterpret_cast<const char*>(data), size, cString("d"), messages);
    if (messages.size() > kMaxForwardedMessages) __builtin_trap();
    return 0;
}
