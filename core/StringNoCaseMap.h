#pragma once
// Maps keyed by engine strings in which two names that differ only in letter case are one key:
// keys are ordered by their texts compared without case (ASCII letters only), the empty text
// before every other.
#include "core/String.h"
#include "core/text/TextHelpers.h"

#include <map>

struct StringLessNoCase {
    bool operator()(const cString& a, const cString& b) const { return StrCmpNoCaseNull(a.CStr(), b.CStr()) < 0; }
};

template <class Value> using cStringNoCaseMap = std::map<cString, Value, StringLessNoCase>;
