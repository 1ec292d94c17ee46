-- The plane-spawn screen's layout: a framed box at the top of the view, the offered plane on the
-- first line and how to choose and launch it on the second.
GuiScreen = {
	Priority = 400,
	RenderOrder = 40,

	planespawn_FrameBox = {
		Pos = { 0.25, 0.12, -5 },
		Size = { 0.5, 0.1 },
		Color = { 0.12, 0.18, 0.3, 0.94 },
		HasTexture = true,
		FrameSizesX = { 0.0167, 0.0167 },
		FrameSizesY = { 0.0222, 0.0222 },
		States = { { Texture = "common/frame" } },

		Plane_Text = {
			Pos = { 0, 0.015, -10 },
			Size = { 0.5, 0.035 },
			Font = DefaultFont,
			Align = "Center",
			Multiline = false,
			Color = Highlight,
			DefaultShadow = 0,
			DefaultText = "ingame.planespawn_none",
		},
		Hint_Text = {
			Pos = { 0, 0.055, -10 },
			Size = { 0.5, 0.03 },
			Font = DefaultFont,
			Align = "Center",
			Multiline = false,
			Color = White,
			DefaultShadow = 0,
			DefaultText = "ingame.planespawn_launch",
		},
	},
}
