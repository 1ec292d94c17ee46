-- The hint panel: a box at the upper left for a timed hint, and a larger box in the middle of the
-- screen for a hint that pauses the game until it is confirmed. The timed box stands in the left
-- column between the frame-rate line and power-up name (down to 0.1) and the unit readouts below
-- it (the plane's instruments from 0.35, the command building's panel from 0.36), left of the top
-- band (the mission's captions from 0.22, the countdown from 0.29) and clear of what opens in the
-- middle (the order cross from 0.365, the power-up rings from 0.3); while the objectives are open
-- in the same corner it stands below them. Its frame grows to the text's width and its margins
-- (0.04 left, 0.02 right), so at most 0.22 across from 0.01; on a wide screen it keeps to the
-- screen's left edge.
local Square = { { Texture = "common/white" } }
-- A plain box draws no border pieces of its own: the default border sizes would lay the pieces
-- over each other (a darker band across the box) and grow it past its size.
local NoBorder = { 0, 0 }

GuiScreen = {
	Priority = 920,
	RenderOrder = 92,

	hints_normal_Group = {
		Pos = { 0.01, 0.11, 0 },
		Size = { 0.22, 0.24 },
		WideScreenAlign = "Left",
		Visible = false,

		hints_FrameBox = { Pos = { 0, 0, -5 }, Size = { 0.22, 0.08 }, Color = { 0, 0, 0, 0.6 }, States = Square,
			FrameSizesX = NoBorder, FrameSizesY = NoBorder },
		hints_description_Text = {
			Pos = { 0.04, 0.012, -20 },
			Size = { 0.16, 0.06 },
			Font = DefaultFont,
			Multiline = true,
			Color = { 1, 1, 1, 1 },
			DefaultShadow = 0,
			DefaultText = "",
		},
		hints_1_Icon = { Pos = { 0.008, 0.014, -21 }, Size = { 0.022, 0.03 }, Color = { 1, 0.85, 0.2, 1 },
			States = { { Texture = "common/circle" } } },
	},
	-- The pausing box is placed by its middle: the code makes it the description's height and
	-- 0.15 more, puts the title above the middle by half the description and 0.027, and the
	-- confirm line below it; the description starts just under the middle's title line.
	hints_pause_Group = {
		Pos = { 0.5, 0.45, 0 },
		Size = { 0.6, 0.3 },
		Visible = false,

		hints_FrameBox = { Pos = { 0, 0, -5 }, Size = { 0.6, 0.25 }, Pivot = { 0.5, 0.5 }, Color = { 0, 0, 0, 0.75 },
			States = Square, FrameSizesX = NoBorder, FrameSizesY = NoBorder },
		hints_title_Text = {
			Pos = { 0, -0.14, -20 },
			Size = { 0.56, 0.04 },
			Pivot = { 0.5, 0 },
			Font = DefaultFont,
			Align = "Center",
			Color = { 1, 0.85, 0.4, 1 },
			DefaultShadow = 0,
			DefaultText = "",
		},
		hints_description_Text = {
			Pos = { -0.26, -0.01, -20 },
			Size = { 0.52, 0.12 },
			Font = DefaultFont,
			Align = "Center",
			Multiline = true,
			Color = { 1, 1, 1, 1 },
			DefaultShadow = 0,
			DefaultText = "",
		},
		hints_button_Text = {
			Pos = { 0, 0.1, -20 },
			Size = { 0.56, 0.04 },
			Pivot = { 0.5, 0 },
			Font = DefaultFont,
			Align = "Center",
			Color = { 0.8, 0.8, 0.8, 1 },
			DefaultShadow = 0,
			DefaultText = "",
		},
		hints_1_Icon = { Pos = { -0.29, -0.085, -21 }, Size = { 0.03, 0.04 }, Color = { 1, 0.85, 0.2, 1 },
			States = { { Texture = "common/circle" } } },
		hints_2_Icon = { Pos = { 0.26, -0.085, -21 }, Size = { 0.03, 0.04 }, Color = { 1, 0.85, 0.2, 1 },
			States = { { Texture = "common/circle" } } },
	},
}
