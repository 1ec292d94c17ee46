// The libraries' three-card carousel: which entries it shows, its moves without wrapping and the
// remembered row, the slide towards the target and the cards' places and sizes on the way.
#include "screens/frontend/LibraryCarousel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

LibraryEntry Entry(int32_t id, int32_t group, bool listed = true) {
    LibraryEntry entry;
    entry.id = id;
    entry.group = group;
    entry.listed = listed;
    return entry;
}

LibraryCarousel WithIds(int32_t count) {
    LibraryCarousel carousel;
    for (int32_t i = 0; i < count; ++i)
        carousel.shownEntries.push_back(Entry(10 + i, 0));
    return carousel;
}

} // namespace

TEST(LibraryCarouselTest, FilteringKeepsTheCategorysListedEntriesAndThoseAbove89InOrder) {
    LibraryCarousel carousel;
    carousel.shownEntries.push_back(Entry(99, 1));
    const std::vector<LibraryEntry> source = {Entry(1, 1),  Entry(2, 2),  Entry(3, 1, false),
                                              Entry(4, 90), Entry(5, 89), Entry(6, 1)};
    carousel.FilterEntries(source, 1);
    std::vector<int32_t> ids;
    for (const LibraryEntry& entry : carousel.shownEntries)
        ids.push_back(entry.id);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 4, 6}));
}

TEST(LibraryCarouselTest, TheCardsShowTheEntriesAroundTheCentreAndNothingPastTheEnds) {
    LibraryCarousel carousel = WithIds(3);
    EXPECT_EQ(carousel.PreviousEntry(), nullptr);
    EXPECT_EQ(carousel.CentredEntry()->id, 10);
    EXPECT_EQ(carousel.NextEntry()->id, 11);
    carousel.carouselPosition = 1.7f;
    EXPECT_EQ(carousel.PreviousEntry()->id, 10);
    EXPECT_EQ(carousel.CentredEntry()->id, 11);
    EXPECT_EQ(carousel.NextEntry()->id, 12);
    // From the last entry on, the right card keeps the last entry.
    carousel.carouselPosition = 2.0f;
    EXPECT_EQ(carousel.NextEntry()->id, 12);
    carousel.carouselTarget = 2;
    EXPECT_EQ(carousel.TargetId(), 12);
    carousel.carouselTarget = 3;
    EXPECT_EQ(carousel.TargetEntry(), nullptr);
    EXPECT_EQ(carousel.TargetId(), -1);

    struct Case {
        int32_t count;
        float position;
        std::array<bool, 3> visible;
    };
    const Case cases[] = {
        {1, 0.0f, {false, true, false}}, {3, 0.0f, {false, true, true}}, {3, 1.0f, {true, true, true}},
        {3, 2.0f, {true, true, false}},  {2, 1.0f, {true, true, false}},
    };
    for (const Case& c : cases) {
        LibraryCarousel shown = WithIds(c.count);
        shown.carouselPosition = c.position;
        EXPECT_EQ(shown.VisibleCards(), c.visible) << c.count << " entries at " << c.position;
    }
}

TEST(LibraryCarouselTest, MovesStopAtTheEndsAndOnlyTheHighlightedRowRemembersTheTarget) {
    LibraryCarousel::RowChoice rows{};
    rows[7] = 5;
    LibraryCarousel carousel = WithIds(3);
    carousel.Previous(rows, 2);
    EXPECT_EQ(carousel.carouselTarget, 0);
    EXPECT_EQ(rows[7], 5);
    carousel.Next(rows, 2);
    carousel.Next(rows, 2);
    EXPECT_EQ(carousel.carouselTarget, 2);
    EXPECT_EQ(rows[2], 2);
    EXPECT_EQ(rows[7], 0);
    carousel.Next(rows, 3);
    EXPECT_EQ(carousel.carouselTarget, 2);
    EXPECT_EQ(rows[2], 2);
    carousel.Previous(rows, 3);
    EXPECT_EQ(rows[2], 0);
    EXPECT_EQ(rows[3], 1);
    // A row past the 40 remembered ones, or none, only clears them.
    carousel.Previous(rows, 40);
    EXPECT_EQ(carousel.carouselTarget, 0);
    EXPECT_EQ(rows, LibraryCarousel::RowChoice{});

    LibraryCarousel empty;
    empty.Next(rows, 1);
    EXPECT_EQ(empty.carouselTarget, 0);
}

TEST(LibraryCarouselTest, ThePositionSlidesAtRateTwoAndTheCardsFollowItsFraction) {
    LibraryCarousel carousel = WithIds(5);
    carousel.carouselCentreX = 0.5f;
    carousel.carouselTarget = 3;
    ASSERT_TRUE(carousel.Animate(0.1f));
    // 0 + (3 - 0) x 2 x 0.1
    EXPECT_FLOAT_EQ(carousel.carouselPosition, 0.6f);
    LibraryCarousel::CardLayout layout = carousel.Layout();
    EXPECT_FLOAT_EQ(layout.x[1], 0.5f - 0.46f * 0.6f);
    EXPECT_FLOAT_EQ(layout.x[0], layout.x[1] - 0.46f);
    EXPECT_FLOAT_EQ(layout.x[2], layout.x[1] + 0.46f);
    EXPECT_EQ(layout.scale, (std::array<float, 3>{0.5f, 0.5f, 0.6f}));

    struct Case {
        float position;
        std::array<float, 3> scale;
        bool keep;
    };
    const Case cases[] = {
        {1.25f, {0.5f, 0.75f, 0.5f}, false}, {2.0f, {0.5f, 1.0f, 0.5f}, false},  {2.5f, {0.5f, 1.0f, 0.5f}, false},
        {-0.25f, {0.0f, 0.0f, 0.0f}, true},  {-0.5f, {0.5f, 1.0f, 0.5f}, false},
    };
    for (const Case& c : cases) {
        carousel.carouselPosition = c.position;
        layout = carousel.Layout();
        EXPECT_EQ(layout.keepScales, c.keep) << c.position;
        if (!c.keep) {
            EXPECT_EQ(layout.scale, c.scale) << c.position;
        }
    }

    // A selection starts 0.003 past the target and settles within 0.002 a few frames later.
    carousel.carouselTarget = 2;
    carousel.carouselPosition = 2.003f;
    int32_t frames = 0;
    while (carousel.Animate(0.05f))
        ++frames;
    EXPECT_EQ(frames, 4);
    EXPECT_LT(carousel.carouselPosition - 2.0f, 0.002f);
    EXPECT_FALSE(LibraryCarousel().Animate(0.05f));
}
