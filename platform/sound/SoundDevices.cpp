#include "platform/sound/SoundDevices.h"

#include <AL/alc.h>

#include <cstdlib>
#include <cstring>

namespace platform {

std::vector<std::string> ListSoundOutputDevices() {
    std::vector<std::string> names;
    const char* headless = std::getenv("VARDECK_HEADLESS");
    if (headless && std::strcmp(headless, "1") == 0) return names;
    const bool all = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT");
    const ALCchar* list = alcGetString(nullptr, all ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER);
    const ALCchar* preferred =
        alcGetString(nullptr, all ? ALC_DEFAULT_ALL_DEVICES_SPECIFIER : ALC_DEFAULT_DEVICE_SPECIFIER);
    for (const ALCchar* name = list; name && *name; name += std::strlen(name) + 1) {
        if (preferred && std::strcmp(name, preferred) == 0)
            names.insert(names.begin(), name);
        else
            names.emplace_back(name);
    }
    return names;
}

} // namespace platform
