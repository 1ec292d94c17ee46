-- The darkened screen behind the dialog box.
GuiScreen = {
	Priority = 790,
	RenderOrder = 79,

	farplane_Icon = {
		Pos = { -0.2, 0, -1 },
		Size = { 1.4, 1 },
		Color = { 0, 0, 0, 0.55 },
		States = { { Texture = "common/white" } },
	},
}
