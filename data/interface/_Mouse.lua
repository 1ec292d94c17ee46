-- The mouse pointers: the front end's and the in-game one. State 1 is shown over an element that
-- takes the mouse, state 0 elsewhere.
GuiScreen = {
	Priority = 1000,
	RenderOrder = 100,

	MousePtrFE_Icon = {
		Pos = { 0.5, 0.5, -50 },
		Visible = false,
		States = {
			{ Texture = "common/pointer" },
			{ Texture = "common/pointer_active" },
		},
	},

	MousePtrGUI_Icon = {
		Pos = { 0.5, 0.5, -50 },
		Visible = false,
		States = {
			{ Texture = "common/pointer" },
			{ Texture = "common/pointer_active" },
		},
	},
}
