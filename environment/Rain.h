#pragma once
// Minimal: only the process-wide rain-drop factor; the rain effect that draws the drops (and sets
// the factor back to 1 when it is made and when it builds its drops) is not there yet.
//
// The rain effect scales the number of drops it draws by the rain-drop factor, which scripts set
// as a percentage.

// Stores the factor (1 draws every drop).
void SetRainDropFactor(float value);
float GetRainDropFactor();
