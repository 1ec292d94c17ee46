#pragma once
// Minimal: lists no devices; the output device list of the sound layer (OpenAL's) is not there yet.
//
// The sound output devices in place of the DirectSound device enumeration.
#include <string>
#include <vector>

namespace platform {

// The descriptions of the sound output devices, the default one first; empty when there are none.
std::vector<std::string> ListSoundOutputDevices();

} // namespace platform
