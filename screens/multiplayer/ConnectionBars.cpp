#include "screens/multiplayer/ConnectionBars.h"

#include "gui/core/GuiElement.h"
#include "screens/MultiGlobals.h"
#include "screens/ScreenHelpers.h"

#include <array>
#include <string>

namespace {

constexpr int32_t kBars = 5;

// Shows bar n where lit(n) holds and gives every bar the frame of the count.
template <class Lit> int32_t ApplyBars(cGuiElement* group, Lit lit) {
    std::array<cGuiElement*, kBars> icons{};
    int32_t count = 0;
    for (int32_t n = 1; n <= kBars; ++n) {
        const std::string name = "ping_" + std::to_string(n) + "_Icon";
        icons[static_cast<size_t>(n - 1)] = FindBelow(group, name.c_str());
        const bool shown = lit(n);
        SetShown(icons[static_cast<size_t>(n - 1)], shown);
        if (shown) ++count;
    }
    const int32_t frame = ConnectionBarFrame(count);
    for (cGuiElement* icon : icons)
        SetFrame(icon, frame);
    return count;
}

} // namespace

int32_t ConnectionBarFrame(int32_t count) {
    if (count < 2) return 2;
    return count < 4 ? 1 : 0;
}

int32_t SetConnectionBars(cGuiElement* group, int32_t rate, const MMultiGlobals& globals) {
    return ApplyBars(group, [&](int32_t n) { return rate >= globals.GetBandwidthLevel(n); });
}

int32_t SetConnectionBarsByPing(cGuiElement* group, float value, const MMultiGlobals& globals) {
    return ApplyBars(group, [&](int32_t n) { return value >= globals.GetLobbyPingLevel(n); });
}
