-- The plane HUD: the crosshair ahead of the plane and the instruments down the left: speed,
-- altitude, heading and throttle, and the weapon in hand.
local Bar = { { Texture = "common/white" } }
local Cross = { 0.9, 1, 0.85, 0.9 }
local Line = function(y)
	return {
		Pos = { 0.04, y, -5 },
		Size = { 0.3, 0.04 },
		Font = DefaultFont,
		Multiline = false,
		Color = { 0.9, 1, 0.85, 1 },
		DefaultShadow = 1,
	}
end

GuiScreen = {
	Priority = 480,
	RenderOrder = 48,

	plane_cross_left_Icon = { Pos = { 0.47, 0.4985, -5 }, Size = { 0.022, 0.003 }, Color = Cross, States = Bar },
	plane_cross_right_Icon = { Pos = { 0.508, 0.4985, -5 }, Size = { 0.022, 0.003 }, Color = Cross, States = Bar },
	plane_cross_top_Icon = { Pos = { 0.4992, 0.46, -5 }, Size = { 0.0016, 0.032 }, Color = Cross, States = Bar },
	plane_cross_bottom_Icon = { Pos = { 0.4992, 0.508, -5 }, Size = { 0.0016, 0.032 }, Color = Cross, States = Bar },

	plane_speed_Text = Line(0.35),
	plane_altitude_Text = Line(0.39),
	plane_heading_Text = Line(0.43),
	plane_throttle_Text = Line(0.47),
	plane_weapon_Text = Line(0.51),
}
