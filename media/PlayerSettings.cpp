#include "media/PlayerSettings.h"

namespace {

const sPlayerSettings kDefaults;
const sPlayerSettings* current = nullptr;

} // namespace

const sPlayerSettings& sPlayerSettings::Current() {
    return current ? *current : kDefaults;
}

void sPlayerSettings::SetCurrent(const sPlayerSettings* settings) {
    current = settings;
}
