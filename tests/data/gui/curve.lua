-- Curves of the element tests: a two-point arrow, a lone point and an empty route set at run time.
GuiScreen = {
    Arrow_Curve = { PosArray = { { 0.1, 0.1, 0.01 }, { 0.5, 0.1, 0.01 } }, Texture = "pics/dial.tga" },
    Lone_Curve = { PosArray = { { 0.2, 0.2, 0.01 } } },
    Route_Curve = {},
}
