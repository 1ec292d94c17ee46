-- The command handler's line at the foot of the map, over its filters: what the order key would give the commanded
-- unit at the cursor.
GuiScreen = {
	Priority = 460,
	RenderOrder = 46,

	commandhandler_FrameBox = {
		Pos = { 0.25, 0.765, -5 },
		Size = { 0.5, 0.05 },
		Color = { 0.12, 0.18, 0.3, 0.85 },
		HasTexture = true,
		FrameSizesX = { 0.0167, 0.0167 },
		FrameSizesY = { 0.0222, 0.0222 },
		States = { { Texture = "common/frame" } },

		order_Text = {
			Pos = { 0, 0.01, -10 },
			Size = { 0.5, 0.03 },
			Font = DefaultFont,
			Align = "Center",
			Multiline = false,
			Color = White,
			DefaultShadow = 0,
			DefaultText = "ingame.command_moveto",
		},
	},
}
