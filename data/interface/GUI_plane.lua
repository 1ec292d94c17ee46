-- The plane HUD: the instruments down the left: speed, altitude, heading and throttle, and the
-- weapon in hand (the crosshair is the plane views' common screen's, "GUI_planecommon").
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

	plane_speed_Text = Line(0.35),
	plane_altitude_Text = Line(0.39),
	plane_heading_Text = Line(0.43),
	plane_throttle_Text = Line(0.47),
	plane_weapon_Text = Line(0.51),
}
