#pragma once
// Helpers of the effect script functions that tests reach directly.
class cEffect;

// Advances a new effect by t seconds in steps of at most 0.2 seconds, as if it had been running
// that long. A t that is not finite counts as 0 and t is capped at an hour: taking 0.2 at a time
// from an infinite or huge t would never end (or take ages).
void PreRunEffect(cEffect& effect, float t);
