-- The commanded submarine's depth and air gauge on the right edge: the depth dial with the ordered
-- level's needle and the actual depth's (both turn about their foot), the air needle and the
-- warning that blinks while the air runs low.
local Square = { { Texture = "common/white" } }

local function Needle(x, y, colour)
	return {
		Pos = { x, y, -20 },
		Size = { 0.005, 0.07 },
		Pivot = { 0.5, 1 },
		WideScreenAlign = "Right",
		Color = colour,
		States = Square,
	}
end

GuiScreen = {
	Priority = 500,
	RenderOrder = 50,

	sub_dial_Icon = {
		Pos = { 0.9, 0.4, -10 },
		Size = { 0.09, 0.12 },
		WideScreenAlign = "Right",
		Color = { 0.1, 0.15, 0.2, 0.6 },
		States = { { Texture = "common/circle" } },
	},
	sub_depht_arrow_dest_Icon = Needle(0.9425, 0.4, { 1, 0.85, 0.3, 1 }),
	sub_depth_arrow_Icon = Needle(0.9425, 0.4, { 0.4, 0.9, 1, 1 }),
	sub_air_arrow_Icon = Needle(0.9425, 0.53, { 0.8, 0.9, 0.8, 1 }),
	sub_air_warning_Icon = {
		Pos = { 0.92, 0.55, -25 },
		Size = { 0.045, 0.03 },
		WideScreenAlign = "Right",
		Color = { 1, 0.1, 0.1, 0 },
		Visible = false,
		States = Square,
	},
}
