#pragma once
// The libraries screen's carousel of three cards over the entries of the current list entry: the
// previous entry small on the left, the current one large in the middle, the next small on the
// right. carouselTarget is the entry the carousel moves to; carouselPosition follows it, its
// integer part the entry on the centre card and its fraction the slide towards the next one. The
// screen places and scales its cards from what this computes.
#include "screens/frontend/LibraryEntry.h"

#include <array>
#include <cstdint>
#include <vector>

class LibraryCarousel {
public:
    // Remembered carousel indexes, one per list entry of a page.
    static constexpr int32_t kRows = 40;
    using RowChoice = std::array<int32_t, kRows>;

    // Where the three cards stand and how large they are for a position's fraction.
    struct CardLayout {
        std::array<float, 3> x{};
        std::array<float, 3> scale{};
        // Scales are left as they were (a fraction between -0.5 and 0).
        bool keepScales = false;
    };

    // The integer part of the position (truncated) and the number of shown entries.
    int32_t CentredIndex() const { return static_cast<int32_t>(carouselPosition); }
    int32_t Count() const { return static_cast<int32_t>(shownEntries.size()); }

    // The entries beside and on the centre card and the target; null where the index falls outside
    // the shown entries. The next entry is the last one once the centre is the last but one or beyond.
    const LibraryEntry* PreviousEntry() const;
    const LibraryEntry* CentredEntry() const;
    const LibraryEntry* TargetEntry() const;
    const LibraryEntry* NextEntry() const;
    // The target entry's id; -1 without one.
    int32_t TargetId() const;

    // One entry back or forward, without wrapping; then only the highlighted row (0 to 39, -1
    // none) remembers the target.
    void Previous(RowChoice& rowChoice, int32_t highlightedRow);
    void Next(RowChoice& rowChoice, int32_t highlightedRow);

    // Copies, in order, the listed entries of the category (and those of groups above 89).
    void FilterEntries(const std::vector<LibraryEntry>& source, int32_t category);

    // Moves the position towards the target at rate 2 per second; false (nothing moved) without
    // entries or within 0.002 of the target.
    bool Animate(float frameTime);
    // Places the cards for the current position around carouselCentreX.
    CardLayout Layout() const;
    // Which cards show (left, centre, right) for the centre entry and the count.
    std::array<bool, 3> VisibleCards() const;

    int32_t carouselTarget = 0;
    float carouselPosition = 0.0f;
    float carouselSpacing = 0.46f;
    float carouselCentreX = 0.0f;
    std::vector<LibraryEntry> shownEntries;

private:
    const LibraryEntry* At(int32_t index) const;
    void Remember(RowChoice& rowChoice, int32_t highlightedRow) const;
};
