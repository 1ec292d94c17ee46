-- The built-in control presets, in the stored form of the player's control settings: per category
-- the two slots of each action ({deviceType, deviceIdx, key, slider, reverse}) and the value of each
-- sensitivity. A preset names every action of the key setup: an action it left out would have its
-- two slots emptied, and with them the default inputs Inputs.lua gives it there.
-- "Keyboard, mouse and controller", a new player's, is Inputs.lua's own defaults: the keyboard or
-- mouse first, the pad's button or stick second, so that both work from the first start (the
-- weapon switch and the target lock keep their pad buttons in the third slot, which the key setup
-- leaves alone, as the map and the objectives keep their Back rules). "Keyboard and mouse" leaves
-- the pad out (a category holding a pad input asks for a controller before it opens);
-- "Controller" puts the pad first and the keyboard second.

DefaultPreset = "Keyboard, mouse and controller"

ControlPresetsOrder = { "Keyboard, mouse and controller", "Keyboard and mouse", "Controller" }

ControlPresets = {
	["Keyboard, mouse and controller"] = {
		["FE_pc.cs_cat_general"] = {
			inputSettings = {
				["FE_pc.cs_pause"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 1 }, [1] = { deviceType = 0, deviceIdx = 0, key = 197 } },
				["FE_pc.cs_accept"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 28 } },
				["FE_pc.cs_back"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 1 }, [1] = { deviceType = 0, deviceIdx = 0, key = 14 } },
				["FE_pc.cs_menu_up"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 200 } },
				["FE_pc.cs_menu_down"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 208 } },
				["FE_pc.cs_push_to_talk"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 41 } },
			},
			sensitivitySettings = {},
		},
		["FE_pc.cs_cat_ship"] = {
			inputSettings = {
				["FE_pc.cs_throttle_up"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 17 }, [1] = { deviceType = 2, deviceIdx = 0, key = 13 } },
				["FE_pc.cs_throttle_down"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 31 }, [1] = { deviceType = 2, deviceIdx = 0, key = 12 } },
				["FE_pc.cs_rudder_right"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 32 }, [1] = { deviceType = 2, deviceIdx = 0, key = 60 } },
				["FE_pc.cs_rudder_left"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 30 }, [1] = { deviceType = 2, deviceIdx = 0, key = 60, reverse = true } },
				["FE_pc.cs_fire"] = { [0] = { deviceType = 1, deviceIdx = 0, key = 0 }, [1] = { deviceType = 2, deviceIdx = 0, key = 11 } },
				["FE_pc.cs_weapon_switch"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 5 }, [1] = { deviceType = 1, deviceIdx = 0, key = 4 } },
				["FE_pc.cs_target_lock"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 6 }, [1] = { deviceType = 1, deviceIdx = 0, key = 3 } },
				["FE_pc.cs_map_order"] = { [0] = { deviceType = 1, deviceIdx = 0, key = 1 }, [1] = { deviceType = 2, deviceIdx = 0, key = 10 } },
				["FE_pc.cs_map"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 50 } },
				["FE_pc.cs_objectives"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 62 } },
				["FE_pc.cs_repair"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 19 }, [1] = { deviceType = 2, deviceIdx = 0, key = 3 } },
				["FE_pc.cs_orders"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 24 }, [1] = { deviceType = 2, deviceIdx = 0, key = 2 } },
			},
			sensitivitySettings = { ["FE_pc.cs_sens_mouse"] = 1.0, ["FE_pc.cs_sens_pad"] = 1.0 },
		},
		["FE_pc.cs_cat_plane"] = {
			inputSettings = {
				["FE_pc.cs_cockpit_view"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 18 } },
			},
			sensitivitySettings = {},
		},
	},
	["Keyboard and mouse"] = {
		["FE_pc.cs_cat_general"] = {
			inputSettings = {
				["FE_pc.cs_pause"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 1 }, [1] = { deviceType = 0, deviceIdx = 0, key = 197 } },
				["FE_pc.cs_accept"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 28 } },
				["FE_pc.cs_back"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 1 }, [1] = { deviceType = 0, deviceIdx = 0, key = 14 } },
				["FE_pc.cs_menu_up"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 200 } },
				["FE_pc.cs_menu_down"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 208 } },
				["FE_pc.cs_push_to_talk"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 41 } },
			},
			sensitivitySettings = {},
		},
		["FE_pc.cs_cat_ship"] = {
			inputSettings = {
				["FE_pc.cs_throttle_up"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 17 } },
				["FE_pc.cs_throttle_down"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 31 } },
				["FE_pc.cs_rudder_right"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 32 } },
				["FE_pc.cs_rudder_left"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 30 } },
				["FE_pc.cs_fire"] = { [0] = { deviceType = 1, deviceIdx = 0, key = 0 } },
				["FE_pc.cs_weapon_switch"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 5 }, [1] = { deviceType = 1, deviceIdx = 0, key = 4 } },
				["FE_pc.cs_target_lock"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 6 }, [1] = { deviceType = 1, deviceIdx = 0, key = 3 } },
				["FE_pc.cs_map_order"] = { [0] = { deviceType = 1, deviceIdx = 0, key = 1 } },
				["FE_pc.cs_map"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 50 } },
				["FE_pc.cs_objectives"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 62 } },
				["FE_pc.cs_repair"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 19 } },
				["FE_pc.cs_orders"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 24 } },
			},
			sensitivitySettings = { ["FE_pc.cs_sens_mouse"] = 1.0, ["FE_pc.cs_sens_pad"] = 1.0 },
		},
		["FE_pc.cs_cat_plane"] = {
			inputSettings = {
				["FE_pc.cs_cockpit_view"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 18 } },
			},
			sensitivitySettings = {},
		},
	},
	["Controller"] = {
		["FE_pc.cs_cat_general"] = {
			inputSettings = {
				["FE_pc.cs_pause"] = { [0] = { deviceType = 2, deviceIdx = 0, key = 14 }, [1] = { deviceType = 0, deviceIdx = 0, key = 1 } },
				["FE_pc.cs_accept"] = { [0] = { deviceType = 2, deviceIdx = 0, key = 0 }, [1] = { deviceType = 0, deviceIdx = 0, key = 28 } },
				["FE_pc.cs_back"] = { [0] = { deviceType = 2, deviceIdx = 0, key = 1 }, [1] = { deviceType = 0, deviceIdx = 0, key = 1 } },
				["FE_pc.cs_menu_up"] = { [0] = { deviceType = 2, deviceIdx = 0, key = 6 }, [1] = { deviceType = 0, deviceIdx = 0, key = 200 } },
				["FE_pc.cs_menu_down"] = { [0] = { deviceType = 2, deviceIdx = 0, key = 7 }, [1] = { deviceType = 0, deviceIdx = 0, key = 208 } },
				["FE_pc.cs_push_to_talk"] = { [1] = { deviceType = 0, deviceIdx = 0, key = 41 } },
			},
			sensitivitySettings = {},
		},
		["FE_pc.cs_cat_ship"] = {
			inputSettings = {
				["FE_pc.cs_throttle_up"] = { [0] = { deviceType = 2, deviceIdx = 0, key = 13 }, [1] = { deviceType = 0, deviceIdx = 0, key = 17 } },
				["FE_pc.cs_throttle_down"] = { [0] = { deviceType = 2, deviceIdx = 0, key = 12 }, [1] = { deviceType = 0, deviceIdx = 0, key = 31 } },
				["FE_pc.cs_rudder_right"] = { [0] = { deviceType = 2, deviceIdx = 0, key = 60 }, [1] = { deviceType = 0, deviceIdx = 0, key = 32 } },
				["FE_pc.cs_rudder_left"] = { [0] = { deviceType = 2, deviceIdx = 0, key = 60, reverse = true }, [1] = { deviceType = 0, deviceIdx = 0, key = 30 } },
				["FE_pc.cs_fire"] = { [0] = { deviceType = 2, deviceIdx = 0, key = 11 }, [1] = { deviceType = 1, deviceIdx = 0, key = 0 } },
				["FE_pc.cs_weapon_switch"] = { [0] = { deviceType = 2, deviceIdx = 0, key = 8 }, [1] = { deviceType = 0, deviceIdx = 0, key = 5 } },
				["FE_pc.cs_target_lock"] = { [0] = { deviceType = 2, deviceIdx = 0, key = 9 }, [1] = { deviceType = 0, deviceIdx = 0, key = 6 } },
				["FE_pc.cs_map_order"] = { [0] = { deviceType = 2, deviceIdx = 0, key = 10 }, [1] = { deviceType = 1, deviceIdx = 0, key = 1 } },
				["FE_pc.cs_map"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 50 } },
				["FE_pc.cs_objectives"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 62 } },
				["FE_pc.cs_repair"] = { [0] = { deviceType = 2, deviceIdx = 0, key = 3 }, [1] = { deviceType = 0, deviceIdx = 0, key = 19 } },
				["FE_pc.cs_orders"] = { [0] = { deviceType = 2, deviceIdx = 0, key = 2 }, [1] = { deviceType = 0, deviceIdx = 0, key = 24 } },
			},
			sensitivitySettings = { ["FE_pc.cs_sens_mouse"] = 1.0, ["FE_pc.cs_sens_pad"] = 1.0 },
		},
		["FE_pc.cs_cat_plane"] = {
			inputSettings = {
				["FE_pc.cs_cockpit_view"] = { [0] = { deviceType = 0, deviceIdx = 0, key = 18 } },
			},
			sensitivitySettings = {},
		},
	},
}
