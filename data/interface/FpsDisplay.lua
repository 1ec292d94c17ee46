-- The frame-rate display: one line in the top left corner, the localised label and the rate.
GuiScreen = {
	Priority = 950,
	RenderOrder = 95,

	Fps_Text = {
		Pos = { 0.02, 0.02, -20 },
		Size = { 0.4, 0.05 },
		WideScreenAlign = "Left",
		Font = DefaultFont,
		Multiline = false,
		Color = { 1, 1, 0.4, 1 },
		DefaultShadow = 0,
		DefaultText = "globals.fps",
	},
}
