-- The control setup: the categories and actions the keyboard setup screen lists, each action
-- driving input actions of Inputs.lua; sensitivities ({name, kind, actions}: kind 0 keyboard, 1 and
-- 3 mouse, 2 and 4 controller); base sensitivities per action and device type; pairs of actions that
-- are the two directions of one axis; names of inputs; and the rules of which assignments conflict.

KeyboardSetup = {
	{
		Name = "FE_pc.cs_cat_general",
		Inputs = {
			"FE_pc.cs_head_menus",
			{ "FE_pc.cs_pause", { 1 } },
			{ "FE_pc.cs_accept", { 74 } },
			{ "FE_pc.cs_back", { 75 } },
			{ "FE_pc.cs_menu_up", { 70 } },
			{ "FE_pc.cs_menu_down", { 71 } },
			"FE_pc.cs_head_voice",
			{ "FE_pc.cs_push_to_talk", { 289 } },
		},
		Sensitivities = {},
		BaseSensitivities = {},
		AxisPairs = { { "FE_pc.cs_menu_up", "FE_pc.cs_menu_down" } },
	},
	{
		Name = "FE_pc.cs_cat_ship",
		Inputs = {
			"FE_pc.cs_head_helm",
			{ "FE_pc.cs_throttle_up", { 147 } },
			{ "FE_pc.cs_throttle_down", { 147 } },
			{ "FE_pc.cs_rudder_right", { 148 } },
			{ "FE_pc.cs_rudder_left", { 148 } },
			"FE_pc.cs_head_combat",
			{ "FE_pc.cs_fire", { 193 } },
			{ "FE_pc.cs_weapon_switch", { 190 } },
			{ "FE_pc.cs_target_lock", { 191 } },
			{ "FE_pc.cs_map_order", { 212 } },
			{ "FE_pc.cs_map", { 213 } },
			{ "FE_pc.cs_objectives", { 200 } },
			{ "FE_pc.cs_repair", { 239 } },
			{ "FE_pc.cs_orders", { 236 } },
		},
		Sensitivities = {
			{ "FE_pc.cs_invert_mouse", 3, { 156 } },
			{ "FE_pc.cs_sens_mouse", 1, { 156, 157 } },
			{ "FE_pc.cs_sens_pad", 2, { 148, 156, 157 } },
		},
		BaseSensitivities = {
			[156] = { [1] = 0.5, [2] = 1.0 },
			[157] = { [1] = 0.5, [2] = 1.0 },
		},
		AxisPairs = {
			-- The throttle's positive direction is astern: "down" leads the pair, and "up" gets
			-- the other sign.
			{ "FE_pc.cs_throttle_down", "FE_pc.cs_throttle_up" },
			{ "FE_pc.cs_rudder_right", "FE_pc.cs_rudder_left" },
		},
		Min1SensHacks = { 148 },
	},
	{
		Name = "FE_pc.cs_cat_plane",
		Inputs = {
			"FE_pc.cs_head_view",
			{ "FE_pc.cs_cockpit_view", { 169 } },
		},
		Sensitivities = {},
		BaseSensitivities = {},
		AxisPairs = {},
	},
}

InputNames = {
	["FE_pc.cs_mouse_left"] = { 1, 0 },
	["FE_pc.cs_mouse_right"] = { 1, 1 },
	["FE_pc.cs_mouse_middle"] = { 1, 2 },
	["FE_pc.cs_mouse_4"] = { 1, 3 },
	["FE_pc.cs_mouse_5"] = { 1, 4 },
	["FE_pc.cs_mouse_x"] = { 1, 8 },
	["FE_pc.cs_mouse_y"] = { 1, 9 },
	["FE_pc.cs_mouse_wheel"] = { 1, 10 },
	-- The pad's names when no pad is connected to name its own inputs (the same texts as a pad's).
	["^FE.opt_button_a"] = { 2, 0 },
	["^FE.opt_button_b"] = { 2, 1 },
	["^FE.opt_button_x"] = { 2, 2 },
	["^FE.opt_button_y"] = { 2, 3 },
	["^FE.opt_button_dpad_left"] = { 2, 4 },
	["^FE.opt_button_dpad_right"] = { 2, 5 },
	["^FE.opt_button_dpad_up"] = { 2, 6 },
	["^FE.opt_button_dpad_down"] = { 2, 7 },
	["^FE.opt_button_left_stick"] = { 2, 8 },
	["^FE.opt_button_right_stick"] = { 2, 9 },
	["^FE.opt_button_left_bumper"] = { 2, 10 },
	["^FE.opt_button_right_bumper"] = { 2, 11 },
	["^FE.opt_button_left_trigger"] = { 2, 12 },
	["^FE.opt_button_right_trigger"] = { 2, 13 },
	["^FE.opt_button_start"] = { 2, 14 },
	["^FE.opt_button_back"] = { 2, 15 },
	["^FE.opt_button_left_stick_x"] = { 2, 60 },
	["^FE.opt_button_left_stick_y"] = { 2, 61 },
	["^FE.opt_button_right_stick_x"] = { 2, 62 },
	["^FE.opt_button_right_stick_y"] = { 2, 63 },
}

-- Actions live at the same time may not share an input: the menu keys with each other, and the
-- keys of play (the pause key among them) with each other. The pause and back keys are apart: both
-- are Escape by default, one in play and one in the menus.
Conflicts = {
	Groups = {
		{
			{ "FE_pc.cs_cat_general", "FE_pc.cs_accept" },
			{ "FE_pc.cs_cat_general", "FE_pc.cs_back" },
			{ "FE_pc.cs_cat_general", "FE_pc.cs_menu_up" },
			{ "FE_pc.cs_cat_general", "FE_pc.cs_menu_down" },
		},
		{
			{ "FE_pc.cs_cat_general", "FE_pc.cs_pause" },
			{ "FE_pc.cs_cat_general", "FE_pc.cs_push_to_talk" },
			{ "FE_pc.cs_cat_ship", "FE_pc.cs_throttle_up" },
			{ "FE_pc.cs_cat_ship", "FE_pc.cs_throttle_down" },
			{ "FE_pc.cs_cat_ship", "FE_pc.cs_rudder_right" },
			{ "FE_pc.cs_cat_ship", "FE_pc.cs_rudder_left" },
			{ "FE_pc.cs_cat_ship", "FE_pc.cs_fire" },
			{ "FE_pc.cs_cat_ship", "FE_pc.cs_weapon_switch" },
			{ "FE_pc.cs_cat_ship", "FE_pc.cs_target_lock" },
			{ "FE_pc.cs_cat_ship", "FE_pc.cs_map_order" },
			{ "FE_pc.cs_cat_ship", "FE_pc.cs_map" },
			{ "FE_pc.cs_cat_ship", "FE_pc.cs_objectives" },
			{ "FE_pc.cs_cat_ship", "FE_pc.cs_repair" },
			{ "FE_pc.cs_cat_ship", "FE_pc.cs_orders" },
			{ "FE_pc.cs_cat_plane", "FE_pc.cs_cockpit_view" },
		},
	},
	Pairs = {},
}
