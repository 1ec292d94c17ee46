-- The crosshair of the plane views: four bars round a small dot at the middle of the view, where
-- the plane's guns point.
local Bar = { { Texture = "common/white" } }
local Cross = { 0.9, 1, 0.85, 0.9 }

GuiScreen = {
	Priority = 470,
	RenderOrder = 47,

	plane_crosshair_Group = {
		Pos = { 0, 0, 0 },
		Size = { 1, 1 },

		plane_cross_left_Icon = { Pos = { 0.47, 0.4985, -5 }, Size = { 0.022, 0.003 }, Color = Cross, States = Bar },
		plane_cross_right_Icon = { Pos = { 0.508, 0.4985, -5 }, Size = { 0.022, 0.003 }, Color = Cross, States = Bar },
		plane_cross_top_Icon = { Pos = { 0.4992, 0.46, -5 }, Size = { 0.0016, 0.032 }, Color = Cross, States = Bar },
		plane_cross_bottom_Icon = { Pos = { 0.4992, 0.508, -5 }, Size = { 0.0016, 0.032 }, Color = Cross, States = Bar },
		plane_cross_dot_Icon = { Pos = { 0.4988, 0.4983, -5 }, Size = { 0.0024, 0.0034 }, Color = Cross, States = Bar },
	},
}
