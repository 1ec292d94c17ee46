-- Sections of the element tests: an untextured gauge, a textured half disc, a ring, a mode that
-- draws nothing and a full disc whose picture a screen gives it.
GuiScreen = {
    Gauge_Section = { Size = { 0.2, 0.2 }, Value = 0.5 },
    Half_Section = { Size = { 0.2, 0.2 }, Value = 0.5, Texture = "pics/dial.tga" },
    Ring_Section = { Size = { 0.4, 0.2 }, Value = 0.25, Texture = "pics/dial.tga", TextureMode = 1, U0 = 0.2, U1 = 0.6,
                     RimWidthPercent = 0.25 },
    Odd_Section = { Size = { 0.2, 0.2 }, Value = 0.5, Texture = "pics/dial.tga", TextureMode = 3 },
    Disc_Section = { Size = { 0.2, 0.2 }, Value = 1, TextureMode = 2 },
}
