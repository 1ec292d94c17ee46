-- Progress and scroll bars of the element tests.
GuiScreen = {
    Health_Progbar = { Size = { 0.4, 0.05 }, DefaultValue = 0.25, States = { { Texture = "pics/bar.tga" } } },
    Plain_Progbar = { Size = { 0.4, 0.05 }, States = { { Texture = "pics/bar.tga" } } },
    Wide_Scrollbar = {
        Size = { 1.0, 0.1 },
        MinValue = 0,
        MaxValue = 10,
        Bar_BackArrow_Icon = { Size = { 0.1, 0.1 }, HasTexture = false },
        Bar_ForwArrow_Icon = { Size = { 0.1, 0.1 }, HasTexture = false },
        Bar_Background_Icon = { Size = { 0.8, 0.1 }, HasTexture = false },
        Bar_Slider_Icon = { Size = { 0.1, 0.1 }, HasTexture = false },
    },
    Tall_Scrollbar = {
        Size = { 0.05, 0.5 },
        Alignment = "vertical",
        MinValue = 5,
        MaxValue = 2,
        Up_BackArrow_Icon = { Size = { 0.05, 0.04 }, HasTexture = false },
        Down_ForwArrow_Icon = { Size = { 0.05, 0.04 }, HasTexture = false },
        Knob_Slider_Icon = { Size = { 0.05, 0.06 }, HasTexture = false },
    },
    Top_Scrollbar = { Alignment = "Top" },
    Lame_Scrollbar = {
        Size = { 1.0, 0.1 },
        MaxValue = 1,
        Bar_ForwArrow_Icon = { Size = { 0.1, 0.1 }, HasTexture = false },
        Bar_Slider_Icon = { Size = { 0.2, 0.1 }, HasTexture = false },
    },
}
