-- The mouse pointers: the front end's and the in-game one. State 1 is shown over an element that
-- takes the mouse, state 0 elsewhere.
GuiScreen = {
	Priority = 1000,
	RenderOrder = 100,

	MousePtrFE_Icon = {
		Pos = { 0.5, 0.5, -50 },
		-- 24 reference pixels square, the arrow's tip at the pointer's position.
		Size = { 0.025, 0.0333 },
		Visible = false,
		States = {
			{ Texture = "common/pointer" },
			{ Texture = "common/pointer_active" },
		},
	},

	MousePtrGUI_Icon = {
		Pos = { 0.5, 0.5, -50 },
		-- 24 reference pixels square, the arrow's tip at the pointer's position.
		Size = { 0.025, 0.0333 },
		Visible = false,
		States = {
			{ Texture = "common/pointer" },
			{ Texture = "common/pointer_active" },
		},
	},
}
