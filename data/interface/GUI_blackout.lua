-- The messages screen's layout: the stack of radio-message entries in the top left corner (the
-- template is copied for each entry) and the black picture that covers the whole screen during a
-- blackout.
local Square = { { Texture = "common/white" } }

GuiScreen = {
	Priority = 900,
	RenderOrder = 90,

	Warnings_Group = {
		Pos = { 0.03, 0.2, 0 },
		Size = { 0.4, 0.3 },
		WideScreenAlign = "Left",

		MessageBoxTemplate_Group = {
			Pos = { 0, 0, 0 },
			Size = { 0.4, 0.04 },
			Visible = false,

			back_Icon = { Pos = { 0, 0, -5 }, Size = { 0.4, 0.036 }, Color = { 0, 0, 0, 0.4 }, States = Square },
			Shortcut_Icon = {
				Pos = { 0.005, 0.006, -8 },
				Size = { 0.018, 0.024 },
				Color = { 1, 0.85, 0.2, 1 },
				Visible = false,
				States = Square,
			},
		},
	},
	Blackout_Icon = {
		Pos = { -0.2, 0, -100 },
		Size = { 1.4, 1 },
		Color = { 0, 0, 0, 1 },
		Visible = false,
		States = Square,
	},
}
