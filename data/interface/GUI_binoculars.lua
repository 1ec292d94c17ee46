-- The camera-control screen's binoculars: two overlapping round fields over the view while the
-- zoom is up.
local Circle = { { Texture = "common/circle" } }

GuiScreen = {
	Priority = 450,
	RenderOrder = 40,

	binoculars_left_Icon = {
		Pos = { 0.1, 0.15, -6 },
		Size = { 0.42, 0.7 },
		Color = { 0.05, 0.1, 0.1, 0.3 },
		States = Circle,
	},
	binoculars_right_Icon = {
		Pos = { 0.48, 0.15, -6 },
		Size = { 0.42, 0.7 },
		Color = { 0.05, 0.1, 0.1, 0.3 },
		States = Circle,
	},
}
