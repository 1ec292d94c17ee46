#include "net/VoiceTalkers.h"
#include <cstddef>

int32_t MVoiceTalkers::Find(uint64_t id) const {
    for (int32_t i = 0; i < kMaxTalkers; ++i)
        if (talkers[static_cast<size_t>(i)].used && talkers[static_cast<size_t>(i)].id == id) return i;
    return -1;
}

void MVoiceTalkers::Add(uint64_t id) {
    if (Find(id) >= 0) return;
    for (int32_t i = 0; i < kMaxTalkers; ++i) {
        sTalker& talker = talkers[static_cast<size_t>(i)];
        if (talker.used) continue;
        talker.id = id;
        talker.used = true;
        for (int32_t j = 0; j < kMaxTalkers; ++j) {
            muted[static_cast<size_t>(i)][static_cast<size_t>(j)] = 0;
            muted[static_cast<size_t>(j)][static_cast<size_t>(i)] = 0;
        }
        return;
    }
}

void MVoiceTalkers::Remove(uint64_t id) {
    const int32_t i = Find(id);
    if (i < 0) return;
    talkers[static_cast<size_t>(i)] = sTalker{};
    for (int32_t j = 0; j < kMaxTalkers; ++j) {
        muted[static_cast<size_t>(i)][static_cast<size_t>(j)] = 0;
        muted[static_cast<size_t>(j)][static_cast<size_t>(i)] = 0;
    }
}

void MVoiceTalkers::Clear() {
    talkers = {};
    muted = {};
}

void MVoiceTalkers::SetEntry(uint64_t a, uint64_t b, uint8_t value) {
    const int32_t i = Find(a);
    const int32_t j = Find(b);
    if (i < 0 || j < 0) return;
    muted[static_cast<size_t>(i)][static_cast<size_t>(j)] = value;
}

void MVoiceTalkers::SetMute(uint64_t a, uint64_t b) {
    SetEntry(a, b, 1);
}

void MVoiceTalkers::ClearMute(uint64_t a, uint64_t b) {
    SetEntry(a, b, 0);
}

bool MVoiceTalkers::GetMute(uint64_t a, uint64_t b) const {
    const int32_t i = Find(a);
    const int32_t j = Find(b);
    if (i < 0 || j < 0 || i == j) return false;
    return muted[static_cast<size_t>(i)][static_cast<size_t>(j)] != 0;
}

bool MVoiceTalkers::IsMuted(uint64_t a, uint64_t b) const {
    return GetMute(a, b) || GetMute(b, a);
}

int32_t MVoiceTalkers::Count() const {
    int32_t count = 0;
    for (const sTalker& talker : talkers)
        count += talker.used ? 1 : 0;
    return count;
}
