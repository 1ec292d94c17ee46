#include "gui/elements/GuiGrid.h"

#include "gui/elements/GuiScrollbar.h"

#include "GuiKindFixture.h"

namespace {

class GuiGridTest : public cGuiKindTest {
protected:
    GuiGridTest() { layer = Load("grid"); }
    static cGuiElement* Cell(const char* name) {
        return CreateGuiElementWithNode(kGuiText, name, nullptr);
    }
    cGuiLayer* layer = nullptr;
};

} // namespace

TEST_F(GuiGridTest, CellsSitInColumnsAndScrollWithinTheContent) {
    auto* grid = Find<cGuiGrid>(layer, "Table_Grid");
    ASSERT_NE(grid, nullptr);
    EXPECT_STREQ(grid->GetClassName(), "cGuiGrid");
    ASSERT_NE(grid->GetVisualGroup(), nullptr);
    auto* horizontal = Find<cGuiScrollbar>(grid, "Table_Horizontal_Scrollbar");
    auto* vertical = Find<cGuiScrollbar>(grid, "Table_Vertical_Scrollbar");
    // The bars run along the right and the bottom edge.
    EXPECT_FLOAT_EQ(vertical->GetPosition().x, 0.3f);
    EXPECT_FLOAT_EQ(horizontal->GetPosition().y, 0.2f);

    grid->SetColumnCount(2);
    grid->SetRowCount(3);
    cGuiElement* cell = Cell("C12_Text");
    grid->SetCell(1, 2, cell);
    EXPECT_EQ(grid->GetCell(1, 2), cell);
    EXPECT_EQ(cell->GetParent(), grid->GetVisualGroup());
    EXPECT_FLOAT_EQ(cell->GetPosition().x, 0.2f);
    EXPECT_FLOAT_EQ(cell->GetPosition().y, 0.2f);
    EXPECT_FLOAT_EQ(grid->GetContentWidth(), 0.4f);
    EXPECT_FLOAT_EQ(grid->GetContentHeight(), 0.3f);
    EXPECT_NEAR(horizontal->GetMaxValue(), 0.1f, 1e-6f);
    EXPECT_NEAR(vertical->GetMaxValue(), 0.1f, 1e-6f);

    struct {
        float x, y;
        float scrollX, scrollY;
    } const scrolls[] = {
        {-0.5f, -0.05f, -0.1f, -0.05f}, // held at the far edge
        {0.2f, 0.3f, 0.0f, 0.0f},       // never past the near edge
        {-0.04f, -0.2f, -0.04f, -0.1f},
    };
    for (const auto& s : scrolls) {
        grid->SetScroll(s.x, s.y);
        EXPECT_NEAR(grid->GetScrollX(), s.scrollX, 1e-6f) << s.x;
        EXPECT_NEAR(grid->GetScrollY(), s.scrollY, 1e-6f) << s.y;
        EXPECT_NEAR(grid->GetVisualGroup()->GetPosition().x, s.scrollX, 1e-6f);
        EXPECT_NEAR(horizontal->GetValue(), -s.scrollX, 1e-6f);
        EXPECT_NEAR(vertical->GetValue(), -s.scrollY, 1e-6f);
    }
    grid->ScrollByX(0.01f);
    EXPECT_NEAR(grid->GetScrollX(), -0.05f, 1e-6f);
    grid->ScrollToY(0.02f);
    EXPECT_NEAR(grid->GetScrollY(), -0.02f, 1e-6f);
}

TEST_F(GuiGridTest, TheGridOwnsItsCellsAndNoOthers) {
    auto* grid = Find<cGuiGrid>(layer, "Wide_Grid");
    grid->SetColumnCount(2);
    grid->SetRowCount(2);
    grid->SetCell(0, 0, Cell("First_Text"));
    grid->SetCell(0, 0, Cell("Second_Text"));
    EXPECT_EQ(grid->GetVisualGroup()->FindChild("First_Text"), nullptr) << "the replaced cell is deleted";
    ASSERT_NE(grid->GetVisualGroup()->FindChild("Second_Text"), nullptr);
    // Outside the counts: no cell, and the offered element stays the caller's.
    EXPECT_EQ(grid->GetCell(2, 0), nullptr);
    EXPECT_EQ(grid->GetCell(0, -1), nullptr);
    cGuiElement* stray = Cell("Stray_Text");
    grid->SetCell(0, 2, stray);
    EXPECT_EQ(stray->GetParent(), nullptr);
    delete stray;
    // Content narrower than the grid: any offset at or below 0 lines it up with the right edge.
    grid->SetScroll(-0.1f, 0.0f);
    EXPECT_NEAR(grid->GetScrollX(), 0.6f, 1e-6f);
    // A new column keeps the cell width of its making.
    grid->SetCellSize(0.5f, 0.1f);
    grid->SetColumnCount(3);
    EXPECT_NEAR(grid->GetContentWidth(), 0.9f, 1e-6f);
    // A copy holds none of the cells: deleting it leaves the source's alone.
    cGuiElement* copy = grid->Clone(layer);
    EXPECT_EQ(static_cast<cGuiGrid*>(copy)->GetColumnCount(), 0);
    EXPECT_NE(static_cast<cGuiGrid*>(copy)->GetVisualGroup(), grid->GetVisualGroup());
    delete copy;
    EXPECT_STREQ(grid->GetCell(0, 0)->GetName().CStr(), "Second_Text");
    grid->SetColumnCount(0);
    EXPECT_EQ(grid->GetVisualGroup()->Children().size(), 0u);
    EXPECT_NEAR(grid->GetContentWidth(), 0.9f, 1e-6f) << "the content size stays as it was";
}
