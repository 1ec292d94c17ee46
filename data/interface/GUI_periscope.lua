-- The commanded submarine's sights: the periscope's round field with its cross, and the two
-- overlapping circles of the binoculars. The screen shows one of them at a time.
local Circle = { { Texture = "common/circle" } }
local Square = { { Texture = "common/white" } }

GuiScreen = {
	Priority = 450,
	RenderOrder = 40,

	Periscope_Model = {
		Pos = { 0.2, 0.05, -5 },
		Size = { 0.6, 0.9 },
		Color = { 0.05, 0.1, 0.1, 0.35 },
		Visible = false,
		States = Circle,
		periscope_cross_h_Icon = {
			Pos = { 0.25, 0.4985, -6 },
			Size = { 0.5, 0.003 },
			Color = { 0, 0, 0, 0.8 },
			States = Square,
		},
		periscope_cross_v_Icon = {
			Pos = { 0.4985, 0.2, -6 },
			Size = { 0.003, 0.6 },
			Color = { 0, 0, 0, 0.8 },
			States = Square,
		},
	},
	Tavcso_Model = {
		Pos = { 0.1, 0.15, -5 },
		Size = { 0.8, 0.7 },
		Color = { 0, 0, 0, 0 },
		Visible = false,
		States = Square,
		tavcso_left_Icon = {
			Pos = { 0.1, 0.15, -6 },
			Size = { 0.42, 0.7 },
			Color = { 0.05, 0.1, 0.1, 0.3 },
			States = Circle,
		},
		tavcso_right_Icon = {
			Pos = { 0.48, 0.15, -6 },
			Size = { 0.42, 0.7 },
			Color = { 0.05, 0.1, 0.1, 0.3 },
			States = Circle,
		},
	},
}
