-- The help line: a bar along the foot of the screen; a line of text at its left and the buttons'
-- names at its left, centre and right (the screen composes them).
local Place = {
	Size = { 0.42, 0.04 },
	Font = DefaultFont,
	Multiline = false,
	Color = White,
	DefaultShadow = 0,
	DefaultText = "",
}

GuiScreen = {
	Priority = 700,
	RenderOrder = 70,

	Bar_Icon = {
		Pos = { -0.2, 0.9, -2 },
		Size = { 1.4, 0.06 },
		Color = { 0.04, 0.08, 0.16, 0.9 },
		-- Never tinted or clipped: the plain picture shader is the cheapest to fill the strip.
		ShaderName = "guiplain.mshd",
		States = { { Texture = "common/white" } },
	},
	Message_Text = With(Place, { Pos = { 0.04, 0.865, -5 }, Color = { 1, 0.7, 0.4, 1 } }),
	Left_Text = With(Place, { Pos = { 0.04, 0.912, -5 } }),
	Centre_Text = With(Place, { Pos = { 0.29, 0.912, -5 }, Align = "Center" }),
	Right_Text = With(Place, { Pos = { 0.54, 0.912, -5 }, Align = "Right" }),
}
