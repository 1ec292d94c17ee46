#include "gui/text/TextOverlapCheck.h"

#include "gui/core/GuiElement.h"
#include "gui/core/GuiLayer.h"
#include "gui/elements/GuiFrameBox.h"
#include "gui/text/GuiText.h"

#include <algorithm>

namespace {

struct sInk {
    const cGuiText* text;
    float left, top, right, bottom;
    // The index of the root (the layer) it was found under.
    size_t root = 0;
};

// A panel drawn without transparency: what lies wholly under it in a layer drawn before it does
// not show (a popup over the screen that opened it).
struct sCover {
    float left, top, right, bottom;
    size_t root = 0;
    bool Holds(float l, float t, float r, float b) const { return left <= l && top <= t && r <= right && b <= bottom; }
    bool Hides(const sInk& ink) const {
        return ink.root < root && Holds(ink.left, ink.top, ink.right, ink.bottom);
    }
};
constexpr float kOpaque = 0.99f;

// A faded-out text draws nothing (its hidden parents were passed over on the way down).
bool Drawn(const cGuiElement& element) {
    return element.GetColor().w > 0.05f;
}

void Collect(const cGuiElement& element, size_t root, std::vector<sInk>& out, std::vector<sCover>& covers) {
    if (!element.IsShown()) return;
    if (ClassCast<cGuiFrameBox>(&element) && element.GetColor().w >= kOpaque) {
        const cVector3 corner = element.GetCorner();
        covers.push_back({corner.x, corner.y, corner.x + element.GetWidth(), corner.y + element.GetHeight(), root});
    }
    if (const auto* text = ClassCast<cGuiText>(&element); text && !text->Vertices().empty() && Drawn(*text)) {
        const cVector3 corner = text->GetCorner();
        sInk ink{text, 1e9f, 1e9f, -1e9f, -1e9f, root};
        // Glyph quads lie from the corner, their y scaled by the screen's 3:4.
        for (const sGuiVertex& v : text->Vertices()) {
            ink.left = std::min(ink.left, corner.x + v.x);
            ink.right = std::max(ink.right, corner.x + v.x);
            ink.top = std::min(ink.top, corner.y + v.y / 0.75f);
            ink.bottom = std::max(ink.bottom, corner.y + v.y / 0.75f);
        }
        if (const cGuiElement* clip = text->ClipOwner()) {
            const cVector3 box = clip->GetCorner();
            ink.left = std::max(ink.left, box.x);
            ink.top = std::max(ink.top, box.y);
            ink.right = std::min(ink.right, box.x + clip->GetWidth());
            ink.bottom = std::min(ink.bottom, box.y + clip->GetHeight());
        }
        if (ink.right > ink.left && ink.bottom > ink.top) out.push_back(ink);
    }
    for (const cGuiElement* child : element.Children())
        if (child) Collect(*child, root, out, covers);
}

const cGuiElement* LayerOf(const cGuiElement& element) {
    const cGuiElement* top = &element;
    while (top->GetParent()) top = top->GetParent();
    return top;
}

cString LayerName(const cGuiElement* top) {
    const auto* layer = ClassCast<cGuiLayer>(top);
    return layer ? layer->GetLayerName() : cString("?");
}

} // namespace

std::vector<cTextOverlapCheck::sOverlap> cTextOverlapCheck::Find(const std::vector<const cGuiElement*>& roots,
                                                                 int32_t* checked) {
    std::vector<sInk> inks;
    std::vector<sCover> covers;
    for (size_t n = 0; n < roots.size(); ++n)
        if (roots[n]) Collect(*roots[n], n, inks, covers);
    std::erase_if(inks, [&](const sInk& ink) {
        return std::any_of(covers.begin(), covers.end(), [&](const sCover& cover) { return cover.Hides(ink); });
    });
    if (checked) *checked += static_cast<int32_t>(inks.size());
    std::vector<sOverlap> out;
    for (size_t i = 0; i < inks.size(); ++i)
        for (size_t j = i + 1; j < inks.size(); ++j) {
            const sInk& a = inks[i];
            const sInk& b = inks[j];
            const float across = std::min(a.right, b.right) - std::max(a.left, b.left);
            const float down = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
            if (across <= kTolerance || down <= kTolerance) continue;
            // Where the two meet, a panel drawn over the lower one (and under the upper one, or
            // holding it) hides the lower: the upper is read on the panel.
            const float l = std::max(a.left, b.left), t = std::max(a.top, b.top);
            const float r = std::min(a.right, b.right), bottom = std::min(a.bottom, b.bottom);
            const bool hidden = a.root != b.root && std::any_of(covers.begin(), covers.end(), [&](const sCover& c) {
                return a.root < c.root && c.root <= b.root && c.Holds(l, t, r, bottom);
            });
            if (!hidden) out.push_back({a.text, b.text});
        }
    return out;
}

cString cTextOverlapCheck::Describe(const sOverlap& overlap) {
    // The second is drawn after the first (a later layer, or later in the same one): it lies over.
    const cGuiElement* upper = LayerOf(*overlap.second);
    const cGuiElement* lower = LayerOf(*overlap.first);
    cString text = LayerName(upper).Concat(cString(": ")).Concat(overlap.second->GetName()).Concat(cString(" over "));
    if (lower != upper) text = text.Concat(LayerName(lower)).Concat(cString(": "));
    return text.Concat(overlap.first->GetName());
}
