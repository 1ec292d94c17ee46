#pragma once
// Minimal: the list of entries; showing them on screen one after another and their timing are not
// there yet.
//
// The on-screen caption sequence of a scene (the game's manager slot 17).
#include "core/String.h"

#include <cstdint>
#include <vector>

class MCaptionSequence {
public:
    struct Entry {
        cString key;
        cString secondText;
        const void* data = nullptr;
    };

    MCaptionSequence() = default;
    virtual ~MCaptionSequence() = default;
    MCaptionSequence(const MCaptionSequence&) = delete;
    MCaptionSequence& operator=(const MCaptionSequence&) = delete;

    // Appends an entry, unless the most recent one has the same two texts: a notice raised in
    // every frame is shown once.
    void Add(const cString& key, const cString& secondText, const void* data);
    const std::vector<Entry>& Entries() const { return entries; }

private:
    std::vector<Entry> entries;
};
