-- Lines and animated icons of the element tests.
GuiScreen = {
    Marker_Line = { Points = { { 0, 0 }, { 0.5, 0.5 } }, Pivot = { 0.1, 0.2 } },
    Route_Line = {},
    Spin_AnimIcon = { FPS = 10, States = { { Texture = "pics/f.tga" }, { Texture = "pics/f.tga" },
                                           { Texture = "pics/f.tga" }, { Texture = "pics/f.tga" } } },
    Once_AnimIcon = { FPS = 10, Loop = false, States = { { Texture = "pics/f.tga" }, { Texture = "pics/f.tga" } } },
    Back_AnimIcon = { FPS = 10, Loop = false, Forward = false,
                      States = { { Texture = "pics/f.tga" }, { Texture = "pics/f.tga" }, { Texture = "pics/f.tga" } } },
    Empty_AnimIcon = { FPS = 10, HasTexture = false },
}
