#pragma once
// The session's talkers: up to eight players known to the voice chat by their online id, and who
// muted whom among them. A talker's voice reaches another player only when neither muted the other.
#include <array>
#include <cstddef>
#include <cstdint>

class MVoiceTalkers {
public:
    static constexpr int32_t kMaxTalkers = 8;

    // The index of the talker with the id, else -1.
    int32_t Find(uint64_t id) const;
    // A new id takes the first free entry with a clean mute row and column; a present id or a full
    // table changes nothing.
    void Add(uint64_t id);
    // Frees the id's entry and forgets its mutes; an absent id changes nothing.
    void Remove(uint64_t id);
    // Every entry free, every mute forgotten.
    void Clear();
    // a mutes (or no longer mutes) b; nothing unless both are talkers.
    void SetMute(uint64_t a, uint64_t b);
    void ClearMute(uint64_t a, uint64_t b);
    // a muted b; false when either is absent or they are the same talker.
    bool GetMute(uint64_t a, uint64_t b) const;
    // Either of two different talkers muted the other.
    bool IsMuted(uint64_t a, uint64_t b) const;
    int32_t Count() const;

private:
    void SetEntry(uint64_t a, uint64_t b, uint8_t value);

    struct sTalker {
        uint64_t id = 0;
        bool used = false;
    };
    std::array<sTalker, kMaxTalkers> talkers{};
    // [a][b] = 1: talker a muted talker b.
    std::array<std::array<uint8_t, kMaxTalkers>, kMaxTalkers> muted{};
};
