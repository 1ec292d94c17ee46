#pragma once
// The link quality of one player slot: the delay and backlog figures (0 to 1, worse when higher)
// and the filtered quality that they drive, which falls twice as fast as it rises.
struct MLinkQuality {
    float delayFactor = 0.0f;
    float backlogFactor = 0.0f;
    float quality = 1.0f;
};

// Stores the two figures (clamped to 0..1) and moves the quality toward 1 - delay - backlog.
void LinkQualityFilter(MLinkQuality& entry, float delay, float backlog);
