-- The full-screen movie screen: one movie over the whole screen, above the other screens.
GuiScreen = {
	Priority = 900,
	RenderOrder = 90,

	Fmv_Movie = {
		Pos = { 0, 0, -10 },
		Size = { 1, 1 },
	},
}
