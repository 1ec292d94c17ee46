#include "net/VoiceServices.h"

namespace {
cVoiceServices* g_current = nullptr;
} // namespace

cVoiceServices* cVoiceServices::Current() {
    return g_current;
}

void cVoiceServices::SetCurrent(cVoiceServices* services) {
    g_current = services;
}
