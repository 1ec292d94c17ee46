#pragma once
// A ship's hull from its lines: a sharp, raked stem, a flared forecastle, a round bilge, a stern
// that narrows to a transom and a deck that rises to the bow (the sheer). The plating's texture
// runs from the deck edge (v = 0) through the waterline (v = kHullWaterlineV) to the keel (v = 1),
// u along the length in metres over the texture's scale; the deck's texture runs along the length.
#include "tools/model/ShapeKit.h"

namespace shiphull {

struct sHullLines {
    float length = 106.0f;     // stem to transom, centred on z = 0
    float halfBeam = 5.25f;    // at the waterline amidships
    float keel = -4.0f;        // y of the keel amidships
    float water = 0.5f;        // y of the waterline
    float deckMid = 5.0f;      // deck height amidships and aft
    float deckBow = 6.5f;      // deck height at the stem
    float sheerFrom = 0.0f;    // where the deck begins to rise, as a fraction of the half length ahead of centre
    float flare = 1.18f;       // deck beam over waterline beam at the forecastle
    float bowStart = 0.1f;     // where the bow's taper begins, as a fraction of the half length ahead of centre
    float sternStart = -0.55f; // where the stern's taper begins, likewise aft
    float transom = 0.7f;      // transom's half beam over the half beam
    float sternRise = 0.55f;   // how far the keel rises at the transom, as a fraction of its depth
    float rake = 4.0f;         // the stem's run forward from keel to deck
    float texScale = 12.0f;    // metres per repeat of the plating
    float flatBottom = 0.0f;   // 0 a round bilge, towards 1 a flat-bottomed barge
    float squareBow = 0.0f;    // the half beam a blunt bow keeps at its stem (0 a sharp stem)
};

// The deck's height at z.
float DeckHeight(const sHullLines& lines, float z);
// The plating's half beam at z and height y (0 beyond the stem).
float HalfBeam(const sHullLines& lines, float z, float y);

// The hull from z0 to z1 (within the lines' length): both sides into `sides`, the deck into
// `deck`, the transom when z0 reaches the stern and a closing plate at either cut end when
// `closeEnds` (a whole hull in one piece closes none: its stem meets and its transom closes).
void Build(const sHullLines& lines, float z0, float z1, sShapeBuilder& sides, sShapeBuilder& deck,
           int32_t stations, bool closeEnds = false);

} // namespace shiphull
