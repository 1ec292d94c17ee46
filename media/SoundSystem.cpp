#include "media/SoundSystem.h"

void cSoundSystem::PauseAll() {
    if (paused) return;
    paused = true;
    ++updatesFlagged;
}

void cSoundSystem::ResumeAll() {
    if (!paused) return;
    paused = false;
    ++updatesFlagged;
}

void cSoundSystem::SetListener(const cMatrix4& matrix, const cVector3& position) {
    listenerMatrix = matrix;
    listenerPosition = position;
}
