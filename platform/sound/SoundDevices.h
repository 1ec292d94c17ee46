#pragma once
// The sound output devices in place of the DirectSound device enumeration: OpenAL's list.
#include <string>
#include <vector>

namespace platform {

// The names of the sound output devices, the default one first; empty when there are none (and in
// headless runs, which play on the loopback).
std::vector<std::string> ListSoundOutputDevices();

} // namespace platform
