#include "gui/elements/GuiGrid.h"

#include "gui/core/GuiManager.h"
#include "gui/core/GuiPropertyWriter.h"
#include "gui/elements/GuiScrollbar.h"
#include "script/ScriptValue.h"

#include <algorithm>

DEFINE_CLASS_INFO(cGuiGrid, cGuiElement, "cGuiGrid")

cGuiGrid::cGuiGrid(const cGuiGrid& other)
    : cGuiElement(other), cPooledObject<cGuiGrid, 16>(), cellSize{other.cellSize[0], other.cellSize[1]},
      scroll{other.scroll[0], other.scroll[1]}, content{other.content[0], other.content[1]} {}

cGuiGrid::~cGuiGrid() {
    SetColumnCount(0);
}

void cGuiGrid::Init() {
    visualGroup = CreateGuiElementWithNode(kGuiGroup, "Visual_Group", nullptr);
    AddChild(visualGroup);
}

void cGuiGrid::AfterClone() {
    cGuiElement::AfterClone();
    visualGroup = FindChild("Visual_Group");
}

void cGuiGrid::ReadProperties(const cScriptValue& table, int32_t depth) {
    cGuiElement::ReadProperties(table, depth);
    const cScriptValue value = table.Field("CellSize");
    if (value.IsTable()) {
        cellSize[0] = value.Index(1).ToFloatOr(0.0f);
        cellSize[1] = value.Index(2).ToFloatOr(0.0f);
    }
}

void cGuiGrid::WriteProperties(cGuiPropertyWriter& out) const {
    cGuiElement::WriteProperties(out);
    if (cellSize[0] != 0.0f || cellSize[1] != 0.0f) out.Vector("CellSize", cellSize, 2);
}

cGuiScrollbar* cGuiGrid::Bar(const char* ending) const {
    cGuiElement* child = FindChildByNameEnding(ending);
    return child && child->GetKind() == kGuiScrollbar ? static_cast<cGuiScrollbar*>(child) : nullptr;
}

void cGuiGrid::Build() {
    if (size[0] == 0.0f || size[1] == 0.0f) return;
    if (cGuiScrollbar* vertical = Bar("_Vertical_Scrollbar")) vertical->SetPosXY(size[0], 0.0f);
    if (cGuiScrollbar* horizontal = Bar("_Horizontal_Scrollbar")) horizontal->SetPosXY(0.0f, size[1]);
}

void cGuiGrid::SetColumnCount(int32_t n) {
    n = std::max(n, 0);
    if (n == columnCount) return;
    for (size_t c = static_cast<size_t>(n); c < columns.size(); ++c)
        for (cGuiElement* cell : columns[c].cells)
            delete cell;
    const size_t before = columns.size();
    columns.resize(static_cast<size_t>(n));
    for (size_t c = before; c < columns.size(); ++c) {
        columns[c].width = cellSize[0];
        columns[c].cells.assign(static_cast<size_t>(rowCount), nullptr);
    }
    columnCount = n;
    if (n != 0) Relayout();
}

void cGuiGrid::SetRowCount(int32_t n) {
    n = std::max(n, 0);
    if (n == rowCount) return;
    for (sColumn& column : columns) {
        for (size_t r = static_cast<size_t>(n); r < column.cells.size(); ++r)
            delete column.cells[r];
        column.cells.resize(static_cast<size_t>(n), nullptr);
    }
    rowCount = n;
    Relayout();
}

void cGuiGrid::SetCell(int32_t c, int32_t r, cGuiElement* element) {
    // Indices come from screens' scripts: a cell outside the table is no cell.
    if (c < 0 || c >= columnCount || r < 0 || r >= rowCount) return;
    cGuiElement*& cell = columns[c].cells[r];
    if (cell != element) delete cell;
    cell = element;
    if (element && visualGroup) visualGroup->AddChild(element);
    Relayout();
}

cGuiElement* cGuiGrid::GetCell(int32_t c, int32_t r) const {
    if (c < 0 || c >= columnCount || r < 0 || r >= rowCount) return nullptr;
    return columns[c].cells[r];
}

void cGuiGrid::Relayout() {
    float x = 0.0f;
    float y = 0.0f;
    for (sColumn& column : columns) {
        y = 0.0f;
        for (cGuiElement* cell : column.cells) {
            if (cell) cell->SetPosXY(x, y);
            y += cellSize[1];
        }
        x += column.width;
    }
    content[0] = x;
    content[1] = columns.empty() ? 0.0f : y;
    if (cGuiScrollbar* horizontal = Bar("_Horizontal_Scrollbar")) horizontal->SetMaxValue(content[0] - size[0]);
    if (cGuiScrollbar* vertical = Bar("_Vertical_Scrollbar")) vertical->SetMaxValue(content[1] - size[1]);
}

void cGuiGrid::SetScroll(float x, float y) {
    // Content narrower than the grid gives a positive floor: it lines up with the right edge.
    scroll[0] = x > 0.0f ? 0.0f : std::max(x, -(content[0] - size[0]));
    scroll[1] = y > 0.0f ? 0.0f : std::max(y, -(content[1] - size[1]));
    if (visualGroup) visualGroup->SetPosXY(scroll[0], scroll[1]);
    SyncScrollbars();
}

void cGuiGrid::SyncScrollbars() {
    if (cGuiScrollbar* horizontal = Bar("_Horizontal_Scrollbar")) horizontal->SetValue(-scroll[0]);
    if (cGuiScrollbar* vertical = Bar("_Vertical_Scrollbar")) vertical->SetValue(-scroll[1]);
}
