#include "platform/sound/SoundDevices.h"

namespace platform {

std::vector<std::string> ListSoundOutputDevices() {
    return {};
}

} // namespace platform
