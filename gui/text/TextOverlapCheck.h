#pragma once
// Finds the texts of one screen that are drawn over each other: the rectangle of each shown text's
// glyphs (its ink, not its layout box, which is often wider than its text), cut to its clip box,
// against every other. A layout whose rows or labels collide is a fault a person reads at once but
// a test cannot see in a picture; this lets the front end's walk fail on it.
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

    // Every pair of shown, non-empty, visible texts under the root whose glyph rectangles overlap.
    // The number of texts looked at is added to checked, when given.
    static std::vector<sOverlap> Find(const cGuiElement& root, int32_t* checked = nullptr);
    // "<layout file>: <name> over <name>", for a log line.
    static cString Describe(const sOverlap& overlap);
};
