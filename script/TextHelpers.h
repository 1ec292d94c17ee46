#pragma once
// Small helpers on engine strings shared by the file system, the session and sound code and the
// screens.
#include "core/String.h"

// True when t occurs in s starting at character p. False when s is empty or shorter than p; an
// empty t matches at every p up to the length of s.
bool StringMatchesAt(const cString& s, const cString& t, int32_t p);
// The duration in the screens' markup: ".1|.:|.15" for 75 seconds, ".1|.:|.02|.:|.05" for 3725
// (hours only from one hour on, then minutes, then two-digit seconds).
cString FormatTimeText(float seconds);
