#pragma once
// Element cells in columns and rows inside a scrollable view. The cells are children of the group
// "Visual_Group", which the grid moves to scroll; scroll bar children ending in
// "_Horizontal_Scrollbar" and "_Vertical_Scrollbar" show the position and the range. The grid owns
// its cells: replacing one, cutting rows or columns and destroying the grid delete them.
#include "core/pool/PoolAllocator.h"
#include "gui/core/GuiElement.h"

#include <cstdint>
#include <vector>

class cGuiScrollbar;

class cGuiGrid : public cGuiElement, public cPooledObject<cGuiGrid, 16> {
    DECLARE_CLASS_INFO()

public:
    using cPooledObject<cGuiGrid, 16>::operator new;
    using cPooledObject<cGuiGrid, 16>::operator delete;

    struct sColumn {
        float width = 0.0f;
        std::vector<cGuiElement*> cells;
    };

    cGuiGrid() : cGuiElement(kGuiGrid) {}
    // The copy keeps the cell size, scroll offset and content size but holds no cells: the copied
    // cell elements are plain children of its own "Visual_Group", so it never deletes the source's.
    cGuiGrid(const cGuiGrid& other);
    ~cGuiGrid() override;
    cGuiElement* Copy() const override { return new cGuiGrid(*this); }

    void ReadProperties(const cScriptValue& table, int32_t depth) override;
    void WriteProperties(cGuiPropertyWriter& out) const override;
    // Makes "Visual_Group".
    void Init() override;
    // Puts the scroll bars along the right and the bottom edge.
    void Build() override;
    void AfterClone() override;

    virtual void SyncScrollbars();
    virtual void SetScroll(float x, float y);
    virtual void Relayout();

    void SetColumnCount(int32_t n);
    void SetRowCount(int32_t n);
    // Cells outside the counts: ignored (SetCell, which then leaves the element alone) or null.
    void SetCell(int32_t c, int32_t r, cGuiElement* element);
    cGuiElement* GetCell(int32_t c, int32_t r) const;
    void ScrollToX(float v) { SetScroll(-v, scroll[1]); }
    void ScrollToY(float v) { SetScroll(scroll[0], -v); }
    void ScrollByX(float d) { SetScroll(scroll[0] - d, scroll[1]); }
    void ScrollByY(float d) { SetScroll(scroll[0], scroll[1] - d); }

    int32_t GetColumnCount() const { return columnCount; }
    int32_t GetRowCount() const { return rowCount; }
    float GetScrollX() const { return scroll[0]; }
    float GetScrollY() const { return scroll[1]; }
    float GetContentWidth() const { return content[0]; }
    float GetContentHeight() const { return content[1]; }
    cGuiElement* GetVisualGroup() const { return visualGroup; }
    void SetCellSize(float w, float h) {
        cellSize[0] = w;
        cellSize[1] = h;
    }

private:
    cGuiScrollbar* Bar(const char* ending) const;

    std::vector<sColumn> columns;
    int32_t columnCount = 0;
    int32_t rowCount = 0;
    float cellSize[2] = {0.0f, 0.0f};
    float scroll[2] = {0.0f, 0.0f};
    cGuiElement* visualGroup = nullptr;
    float content[2] = {0.0f, 0.0f};
};
