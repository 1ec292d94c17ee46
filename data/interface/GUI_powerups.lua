-- The power-up icons down the right edge: the templates that the selector clones for each power-up
-- acting on the controlled unit, the circle showing a timed one's time left.
GuiScreen = {
	Priority = 500,
	RenderOrder = 50,

	puptemplate_Icon = {
		Pos = { 0.935, 0.26, -100 },
		Size = { 0.04, 0.0533 },
		WideScreenAlign = "Right",
		States = { { Texture = "common/white" }, { Texture = "common/white" } },
	},
	circletemplate_Section = {
		Pos = { 0.935, 0.25, -99 },
		Size = { 0.04, 0.0533 },
		WideScreenAlign = "Right",
		Texture = "common/circle",
		Value = 1,
	},
}
