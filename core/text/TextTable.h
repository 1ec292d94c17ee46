#pragma once
// A table of texts in rows and cells that grows on access: asking for a row or cell beyond the
// end appends empty ones until it exists. Rows may have different lengths. Lookups that must not
// grow the table answer a shared empty row or text instead.
#include "core/StringArray.h"

#include <cstdint>
#include <vector>

class cByteStream;

class cTextTable {
public:
    // Row i (i >= 0), appending empty rows first while there are not that many.
    cStringArray& Row(int32_t i);
    // Appends a copy of row; the capacity doubles when the table is full (1 when empty).
    void AppendRow(const cStringArray& row);
    // Row i, or the shared empty row when the table has no row i.
    const cStringArray& RowOrEmpty(int32_t i) const;

    // Cell i (i >= 0) of row, appending empty texts to the row first while it is shorter.
    static cString& Cell(cStringArray& row, int32_t i);
    // Cell i of row, or the shared empty text when the row has no cell i.
    static const cString& CellOrEmpty(const cStringArray& row, int32_t i);

    // Writes the table to an open stream as comma-separated text, one line per row; cells holding
    // commas, quotes or line breaks are quoted. False for a null stream or a short write.
    bool Write(cByteStream* stream) const;

    int32_t RowCount() const { return static_cast<int32_t>(rows.size()); }
    int32_t Capacity() const { return static_cast<int32_t>(rows.capacity()); }

private:
    std::vector<cStringArray> rows;
};
