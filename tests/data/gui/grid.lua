-- A grid of the element tests with both scroll bars, and a wide one without bars.
GuiScreen = {
    Table_Grid = {
        Size = { 0.3, 0.2 },
        CellSize = { 0.2, 0.1 },
        Table_Horizontal_Scrollbar = {
            Size = { 0.3, 0.02 },
            H_BackArrow_Icon = { Size = { 0.02, 0.02 }, HasTexture = false },
            H_ForwArrow_Icon = { Size = { 0.02, 0.02 }, HasTexture = false },
        },
        Table_Vertical_Scrollbar = {
            Size = { 0.02, 0.2 },
            Alignment = "Vertical",
            V_BackArrow_Icon = { Size = { 0.02, 0.02 }, HasTexture = false },
            V_ForwArrow_Icon = { Size = { 0.02, 0.02 }, HasTexture = false },
        },
    },
    Wide_Grid = { Size = { 1.0, 0.5 }, CellSize = { 0.2, 0.1 } },
}
