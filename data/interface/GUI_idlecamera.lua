-- The idle camera's caption: a slim box at the top of the view that says what the player watches
-- and which keys change the view.
GuiScreen = {
	Priority = 400,
	RenderOrder = 40,

	idlecamera_FrameBox = {
		Pos = { 0.08, 0.04, -5 },
		Size = { 0.84, 0.085 },
		Color = { 0.12, 0.18, 0.3, 0.85 },
		HasTexture = true,
		FrameSizesX = { 0.0167, 0.0167 },
		FrameSizesY = { 0.0222, 0.0222 },
		States = { { Texture = "common/frame" } },

		Title_Text = {
			Pos = { 0, 0.01, -10 },
			Size = { 0.84, 0.035 },
			Font = DefaultFont,
			Align = "Center",
			Multiline = false,
			Color = Highlight,
			DefaultShadow = 0,
			DefaultText = "ingame.idlecamera_title",
		},
		Keys_Text = {
			Pos = { 0, 0.047, -10 },
			Size = { 0.84, 0.03 },
			Font = DefaultFont,
			Align = "Center",
			Multiline = false,
			Color = White,
			DefaultShadow = 0,
			DefaultText = "ingame.idlecamera_keys",
		},
	},
}
