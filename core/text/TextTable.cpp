#include "core/text/TextTable.h"

namespace {

const cStringArray& EmptyRow() {
    static const cStringArray empty;
    return empty;
}

const cString& EmptyText() {
    static const cString empty;
    return empty;
}

} // namespace

cStringArray& cTextTable::Row(int32_t i) {
    while (i >= RowCount())
        AppendRow(EmptyRow());
    return rows[static_cast<size_t>(i)];
}

void cTextTable::AppendRow(const cStringArray& row) {
    // Copied first: row may be one of this table's rows, which the growth moves.
    cStringArray copy(row);
    if (rows.size() == rows.capacity()) rows.reserve(rows.empty() ? 1 : rows.capacity() * 2);
    rows.push_back(std::move(copy));
}

const cStringArray& cTextTable::RowOrEmpty(int32_t i) const {
    return i >= 0 && i < RowCount() ? rows[static_cast<size_t>(i)] : EmptyRow();
}

cString& cTextTable::Cell(cStringArray& row, int32_t i) {
    while (i >= row.Count())
        row.Add(EmptyText());
    return row[i];
}

const cString& cTextTable::CellOrEmpty(const cStringArray& row, int32_t i) {
    return i >= 0 && i < row.Count() ? row[i] : EmptyText();
}
