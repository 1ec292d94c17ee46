-- The support manager's info panel at the top of the screen: the highlighted thing's name in its
-- frame, the resource line and the command-point bar (light: points free, dark: points left after the
-- purchase, red: points free when they do not cover it). While the screen is closed it stays as the
-- command-point indicator, the support emblem in the frame.
local Square = { { Texture = "common/white" } }
local Line = {
	Font = DefaultFont,
	Align = "Center",
	Multiline = false,
	Color = White,
	DefaultShadow = 0,
	DefaultText = "",
}

GuiScreen = {
	Priority = 475,
	RenderOrder = 48,

	keret_FrameBox = {
		Pos = { 0.5, 0.02, -5 },
		Size = { 0.25, 0.06 },
		Pivot = { 0.5, 0 },
		Color = { 0.1, 0.15, 0.2, 0.85 },
		FrameSizesX = { 0.01, 0.01 },
		FrameSizesY = { 0.0133, 0.0133 },
		States = { { Texture = "common/frame" } },
	},
	unit_name_Text = With(Line, { Pos = { 0.3, 0.03, -20 }, Size = { 0.4, 0.04 }, Visible = false }),
	resource_Text = With(Line, { Pos = { 0.3, 0.085, -20 }, Size = { 0.4, 0.035 } }),
	vilagos_Icon = { Pos = { 0.4, 0.125, -12 }, Size = { 0.2, 0.012 }, Color = { 0.55, 0.8, 1, 0.9 }, States = Square },
	sotet_Icon = { Pos = { 0.4, 0.125, -13 }, Size = { 0.2, 0.012 }, Color = { 0.15, 0.35, 0.6, 1 }, States = Square },
	piros_Icon = { Pos = { 0.4, 0.125, -14 }, Size = { 0.2, 0.012 }, Color = { 1, 0.25, 0.15, 1 }, Visible = false, States = Square },
	-- Fills the empty frame while the screen is closed (the name takes its place when it opens).
	support_Icon = { Pos = { 0.4875, 0.028, -12 }, Size = { 0.025, 0.0444 }, Color = Highlight, States = { { Texture = "common/plane" } } },
}
