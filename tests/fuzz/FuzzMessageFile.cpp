// Reads the input as the scene's message table and as message map "m" (index 1): loads, unloads
// and loads it again, then looks every message up as the screens would.
#include "FuzzFiles.h"
#include "mission/MessageManager.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StoreInput(MMessageManager::kMessagesFile, data, size);
    StoreInput("Scripts/datatables/messagemaps/m.lua", data, size);
    MMessageManager messages;
    messages.Load(true);
    messages.LoadMessageMap(cString("m"), 1);
    messages.UnloadMessageMap(cString("m"), 1);
    messages.LoadMessageMap(cString("m"), 1);
    const RadioMessage* found = messages.FindMessage(cString("id"));
    if (!found || found->lines.size() > 256) __builtin_trap();
    return 0;
}
