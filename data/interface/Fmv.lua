-- The full-screen movie screen: one movie over the whole screen, above the other screens and the
-- lists' highlight frames (900), which showed through it at the same priority.
GuiScreen = {
	Priority = 910,
	RenderOrder = 91,

	Fmv_Movie = {
		Pos = { 0, 0, -10 },
		Size = { 1, 1 },
	},
}
