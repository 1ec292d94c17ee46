-- The order cross in the middle of the screen: the stance west, attack or move north, formation or
-- regroup south, sell, leave formation, retreat or landing east, cancel in the middle; each arm's
-- highlight, and the highlighted order's name below. The screen shows the orders the unit offers.
local Square = { { Texture = "common/white" } }

local function Order(x, y, colour, picture)
	return {
		Pos = { x, y, -20 },
		Size = { 0.06, 0.08 },
		Color = colour,
		Visible = false,
		States = { { Texture = picture } },
	}
end

local function Highlight(x, y)
	return {
		Pos = { x - 0.006, y - 0.008, -15 },
		Size = { 0.072, 0.096 },
		Color = { 1, 1, 1, 0.3 },
		Visible = false,
		States = Square,
	}
end

local North, South, West, East, Middle = { 0.47, 0.34 }, { 0.47, 0.58 }, { 0.39, 0.46 }, { 0.55, 0.46 }, { 0.47, 0.46 }

GuiScreen = {
	Priority = 510,
	RenderOrder = 51,
	Visible = false,

	repair_glass_Icon = {
		Pos = { 0.37, 0.31, -5 },
		Size = { 0.26, 0.38 },
		Color = { 0.05, 0.08, 0.12, 0.8 },
		States = Square,
	},
	repair_frame_Icon = {
		Pos = { 0.365, 0.305, -4 },
		Size = { 0.27, 0.39 },
		Color = { 0.6, 0.65, 0.7, 0.5 },
		States = Square,
	},
	repair_hl_west_Icon = Highlight(West[1], West[2]),
	repair_hl_east_Icon = Highlight(East[1], East[2]),
	repair_hl_north_Icon = Highlight(North[1], North[2]),
	repair_hl_south_Icon = Highlight(South[1], South[2]),
	repair_hl_middle_Icon = Highlight(Middle[1], Middle[2]),
	ship_plane_agressive_Icon = Order(West[1], West[2], { 1, 0.3, 0.2, 1 }, "common/order_attack"),
	ship_plane_defensive_Icon = Order(West[1], West[2], { 0.3, 0.6, 1, 1 }, "common/lock"),
	plane_formation_Icon = Order(South[1], South[2], { 0.7, 0.85, 1, 1 }, "common/follower"),
	ship_formation_Icon = Order(South[1], South[2], { 0.5, 0.8, 0.9, 1 }, "common/follower"),
	ship_plane_move_Icon = Order(North[1], North[2], { 0.6, 0.9, 0.6, 1 }, "common/order_move"),
	plane_attack_Icon = Order(North[1], North[2], { 1, 0.45, 0.3, 1 }, "common/order_attack"),
	ship_attack_Icon = Order(North[1], North[2], { 1, 0.35, 0.25, 1 }, "common/order_attack"),
	ship_sell_Icon = Order(East[1], East[2], { 1, 0.85, 0.3, 1 }, "common/leader"),
	ship_leave_form_Icon = Order(East[1], East[2], { 0.8, 0.8, 0.8, 1 }, "common/arrow_right"),
	plane_retreat_Icon = Order(East[1], East[2], { 0.9, 0.7, 0.5, 1 }, "common/arrow_down"),
	plane_landing_Icon = Order(East[1], East[2], { 0.6, 0.9, 0.9, 1 }, "common/order_land"),
	-- The middle: no order (a plain dot).
	cancel_Icon = {
		Pos = { Middle[1] + 0.015, Middle[2] + 0.02, -20 },
		Size = { 0.03, 0.04 },
		Color = { 0.5, 0.5, 0.5, 1 },
		States = { { Texture = "common/circle" } },
	},
	info_Text = {
		Pos = { 0.37, 0.66, -20 },
		Size = { 0.26, 0.04 },
		Font = DefaultFont,
		Align = "Center",
		Multiline = false,
		Color = { 1, 1, 1, 1 },
		DefaultShadow = 0,
		DefaultText = "",
	},
}
