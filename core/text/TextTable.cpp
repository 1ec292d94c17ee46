#include "core/text/TextTable.h"

#include "core/ByteStream.h"

#include <cstring>
#include <string>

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

namespace {

void AppendCell(std::string& out, const cString& cell) {
    const char* text = cell.CStr();
    if (!std::strpbrk(text, ",\"\r\n")) {
        out += text;
        return;
    }
    out += '"';
    for (const char* p = text; *p; ++p) {
        if (*p == '"') out += '"';
        out += *p;
    }
    out += '"';
}

} // namespace

bool cTextTable::Write(cByteStream* stream) const {
    if (!stream) return false;
    std::string text;
    for (const cStringArray& row : rows) {
        for (int32_t i = 0; i < row.Count(); ++i) {
            if (i > 0) text += ',';
            AppendCell(text, row[i]);
        }
        text += '\n';
    }
    uint32_t written = 0;
    stream->Write(text.data(), static_cast<uint32_t>(text.size()), &written);
    return written == text.size();
}
