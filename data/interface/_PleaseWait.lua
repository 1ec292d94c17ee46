-- The please-wait box: a small framed box with its text in the middle of the screen, over a plain
-- background while the game loads.
GuiScreen = {
	Priority = 850,
	RenderOrder = 85,

	Background_Icon = {
		Pos = { -0.2, 0, -1 },
		Size = { 1.4, 1 },
		Color = { 0.02, 0.05, 0.1, 1 },
		Visible = false,
		States = { { Texture = "common/white" } },
	},
	pleasewait_FrameBox = {
		Pos = { 0.35, 0.46, -5 },
		Size = { 0.3, 0.08 },
		Color = { 0.12, 0.18, 0.3, 0.94 },
		HasTexture = true,
		FrameSizesX = { 0.0167, 0.0167 },
		FrameSizesY = { 0.0222, 0.0222 },
		States = { { Texture = "common/frame" } },

		PleaseWait_Text = {
			Pos = { 0, 0.02, -10 },
			Size = { 0.3, 0.04 },
			Font = DefaultFont,
			Align = "Center",
			Multiline = false,
			Color = White,
			DefaultShadow = 0,
			DefaultText = "globals.pleasewait",
		},
	},
}
