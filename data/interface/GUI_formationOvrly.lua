-- The formation overlay's two directional menus in the middle of the screen: the orders menu
-- (stance on the left, disband on the right) and the formation menu (line up, diamond left, column
-- right), both with the cancel field in the middle, the highlights of the five fields, the glass
-- and frame behind them and the lit item's name below.
local Square = { { Texture = "common/white" } }

local function Item(x, y, colour)
	return { Pos = { x, y, -20 }, Size = { 0.06, 0.08 }, Color = colour, Visible = false, States = Square }
end

local function Highlight(x, y)
	return {
		Pos = { x - 0.006, y - 0.008, -15 },
		Size = { 0.072, 0.096 },
		Color = { 1, 1, 1, 1 },
		Visible = false,
		States = Square,
	}
end

GuiScreen = {
	Priority = 530,
	RenderOrder = 53,

	repair_glass_Icon = {
		Pos = { 0.37, 0.31, -5 },
		Size = { 0.26, 0.38 },
		Color = { 0.05, 0.08, 0.12, 0.8 },
		Visible = false,
		States = Square,
	},
	repair_frame_Icon = {
		Pos = { 0.365, 0.305, -4 },
		Size = { 0.27, 0.39 },
		Color = { 0.5, 0.6, 0.7, 0.6 },
		Visible = false,
		States = Square,
	},
	repair_hl_middle_Icon = Highlight(0.47, 0.46),
	repair_hl_north_Icon = Highlight(0.47, 0.34),
	repair_hl_south_Icon = Highlight(0.47, 0.58),
	repair_hl_west_Icon = Highlight(0.39, 0.46),
	repair_hl_east_Icon = Highlight(0.55, 0.46),
	cancel_Icon = Item(0.47, 0.46, { 0.6, 0.6, 0.65, 1 }),
	ship_plane_agressive_Icon = Item(0.39, 0.46, { 1, 0.35, 0.2, 1 }),
	ship_plane_defensive_Icon = Item(0.39, 0.46, { 0.3, 0.6, 1, 1 }),
	all_ship_leave_form_Icon = Item(0.55, 0.46, { 0.85, 0.85, 0.5, 1 }),
	form_gem_Icon = Item(0.47, 0.34, { 0.5, 0.9, 0.6, 1 }),
	form_line_Icon = Item(0.39, 0.46, { 0.5, 0.9, 0.6, 1 }),
	form_side_Icon = Item(0.55, 0.46, { 0.5, 0.9, 0.6, 1 }),
	info_Text = {
		Pos = { 0.37, 0.66, -20 },
		Size = { 0.26, 0.04 },
		Font = DefaultFont,
		Align = "Center",
		Multiline = false,
		Color = { 1, 1, 1, 1 },
		Visible = false,
		DefaultShadow = 0,
		DefaultText = "",
	},
}
