// Reads the input as the text of a scene's traffic section (after its keyword) into the traffic
// item list.
#include "core/text/TextLexer.h"
#include "units/traffic/TrafficItemList.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) size = 65536;
    cTextLexer lexer(reinterpret_cast<const char*>(data), static_cast<int32_t>(size), "{}=:()");
    GetTrafficItemList()->Read(lexer);
    GetTrafficItemList()->Clear();
    return 0;
}
