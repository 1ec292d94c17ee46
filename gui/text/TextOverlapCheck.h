#pragma once
// Finds the texts on screen that are drawn over each other: the rectangle of each shown text's
// glyphs (its ink, not its layout box, which is often wider than its text), cut to its clip box,
// against every other, within one layer and across the layers shown together (a hint box laid over
// the objectives' line is as unreadable as two rows of one list run together). A layout whose rows
// or labels collide is a fault a person reads at once but a test cannot see in a picture; this lets
// the walks through the screens fail on it.
#include "core/String.h"

#include <cstdint>
#include <vector>

class cGuiElement;
class cGuiText;

class cTextOverlapCheck {
public:
    struct sOverlap {
        const cGuiText* first = nullptr;
        const cGuiText* second = nullptr;
    };
    // Rectangles of glyphs closer than this (GUI units) count as touching, not overlapping: the
    // rows of a list lie edge to edge.
    static constexpr float kTolerance = 0.002f;

    // Every pair of shown, non-empty, visible texts under the roots (the layers on screen at once,
    // in drawing order) whose glyph rectangles overlap. A text wholly under an opaque frame box of
    // a later root is hidden by it and left out (a popup over its screen). The number of texts
    // looked at is added to checked, when given.
    static std::vector<sOverlap> Find(const std::vector<const cGuiElement*>& roots, int32_t* checked = nullptr);
    static std::vector<sOverlap> Find(const cGuiElement& root, int32_t* checked = nullptr) {
        return Find(std::vector<const cGuiElement*>{&root}, checked);
    }
    // Whatever the roots, the first of a pair comes before the second in the roots' order and
    // the tree's: the second is drawn over it.
    // "<layer>: <second> over <first>" for two texts of one layer, "<layer>: <second> over <the
    // first's layer>: <first>" for two of different layers, for a log line.
    static cString Describe(const sOverlap& overlap);
};
