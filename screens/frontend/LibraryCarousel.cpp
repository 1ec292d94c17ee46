#include "screens/frontend/LibraryCarousel.h"

#include <cmath>

namespace {

// Entries of groups above this show in every category.
constexpr int32_t kEveryCategoryGroup = 89;
constexpr float kSettled = 0.002f;
constexpr float kRate = 2.0f;
constexpr float kSideScale = 0.5f;

} // namespace

const LibraryEntry* LibraryCarousel::At(int32_t index) const {
    return index >= 0 && index < Count() ? &shownEntries[static_cast<size_t>(index)] : nullptr;
}

const LibraryEntry* LibraryCarousel::PreviousEntry() const {
    return At(CentredIndex() - 1);
}

const LibraryEntry* LibraryCarousel::CentredEntry() const {
    return At(CentredIndex());
}

const LibraryEntry* LibraryCarousel::TargetEntry() const {
    return At(carouselTarget);
}

const LibraryEntry* LibraryCarousel::NextEntry() const {
    const int32_t p = CentredIndex();
    return p + 2 > Count() ? At(Count() - 1) : At(p + 1);
}

int32_t LibraryCarousel::TargetId() const {
    const LibraryEntry* entry = TargetEntry();
    return entry ? entry->id : -1;
}

void LibraryCarousel::Previous(RowChoice& rowChoice, int32_t highlightedRow) {
    if (carouselTarget == 0) return;
    --carouselTarget;
    Remember(rowChoice, highlightedRow);
}

void LibraryCarousel::Next(RowChoice& rowChoice, int32_t highlightedRow) {
    if (carouselTarget + 1 >= Count()) return;
    ++carouselTarget;
    Remember(rowChoice, highlightedRow);
}

void LibraryCarousel::Remember(RowChoice& rowChoice, int32_t highlightedRow) const {
    rowChoice.fill(0);
    if (highlightedRow >= 0 && highlightedRow < kRows) rowChoice[static_cast<size_t>(highlightedRow)] = carouselTarget;
}

void LibraryCarousel::FilterEntries(const std::vector<LibraryEntry>& source, int32_t category) {
    shownEntries.clear();
    for (const LibraryEntry& entry : source)
        if (entry.listed && (entry.group == category || entry.group > kEveryCategoryGroup))
            shownEntries.push_back(entry);
}

bool LibraryCarousel::Animate(float frameTime) {
    const auto target = static_cast<float>(carouselTarget);
    if (shownEntries.empty() || target == carouselPosition || std::fabs(target - carouselPosition) < kSettled)
        return false;
    carouselPosition += (target - carouselPosition) * kRate * frameTime;
    return true;
}

LibraryCarousel::CardLayout LibraryCarousel::Layout() const {
    CardLayout layout;
    const float f = carouselPosition - static_cast<float>(CentredIndex());
    const float centre = carouselCentreX - carouselSpacing * f;
    layout.x = {centre - carouselSpacing, centre, centre + carouselSpacing};
    if (f > 0.5f)
        layout.scale = {kSideScale, kSideScale, f};
    else if (f > 0.0f && f < 0.5f)
        layout.scale = {kSideScale, 1.0f - f, kSideScale};
    else if (f < 0.0f && f > -0.5f)
        layout.keepScales = true;
    else
        layout.scale = {kSideScale, 1.0f, kSideScale};
    return layout;
}

std::array<bool, 3> LibraryCarousel::VisibleCards() const {
    const int32_t n = Count();
    const int32_t p = CentredIndex();
    if (n == 1) return {false, true, false};
    if (p == 0) return {false, true, true};
    if (p == n - 1) return {true, true, false};
    return {true, true, true};
}
