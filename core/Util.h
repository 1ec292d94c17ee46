#pragma once
// Small helpers shared across the program: the sales region of the installation, rounding to the
// nearest whole number and the null-safe name ordering of records.
#include "core/text/TextHelpers.h"

// "USA" when the user is located in the United States or Canada, "JAP" in Japan, "EU" for
// anywhere else or when the location cannot be read.
const char* GetSalesRegion();
// The region for a two-letter territory code (case ignored), as above.
const char* SalesRegionOfTerritory(const char* territory);

// The nearest whole number; halves round down (2.5 gives 2, -2.5 gives -3).
float RoundToNearest(float x);

// Whether a sorts before b by their first member, a C text name: null first, then without case.
template <class Record> bool LessByNameNoCase(const Record& a, const Record& b) {
    return StrCmpNoCaseNull(a.name, b.name) < 0;
}
