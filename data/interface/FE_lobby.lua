-- The multiplayer lobby: the eight player rows (the screen clones the row template once per row),
-- the match settings with the map's radar picture (the screen clones one picture per map and one
-- settings row per shown setting), the unit-library and nose-art entries, and the chat pane, which
-- a skirmish replaces with the event pane. Every pane has a frame that shows the focus.
local Three = { { Texture = "common/white" }, { Texture = "common/white" }, { Texture = "common/white" } }
-- The maps' pictures (the demo's maps both play on the demo island).
local function MapStates(n)
	local states = {}
	for i = 1, n do states[i] = { Texture = "missions/demo01.dds" } end
	return states
end
local Unlock = { { Texture = "fe/lobby/unlock_disabled.tga" }, { Texture = "fe/lobby/unlock_disabled.tga" }, { Texture = "fe/lobby/unlock_disabled.tga" } }
local RowColors = {
	Normal = { 0.98, 0.86, 0.6, 1 },
	Focus = { 1, 0.95, 0.75, 1 },
	Selected = { 1, 1, 1, 1 },
	Disabled = { 0.5, 0.5, 0.5, 1 },
}
local Text = {
	Size = { 0.15, 0.03 },
	Font = DefaultFont,
	Multiline = false,
	Color = { 0.976471, 0.858824, 0.6, 1 },
	DefaultShadow = 0,
	DefaultText = "",
}
local Label = With(Text, { Color = Grey })
local Bar = { Size = { 0.006, 0.022 }, Color = Highlight, States = Three }
local function Frame(pos, size)
	return {
		Pos = pos,
		Size = size,
		Color = { 0.08, 0.12, 0.22, 0.9 },
		HasTexture = true,
		FrameSizesX = { 0.0167, 0.0167 },
		FrameSizesY = { 0.0222, 0.0222 },
		States = { { Texture = "common/frame" }, { Texture = "common/frame" }, { Texture = "common/frame" } },
	}
end
local function Slider(pos)
	return {
		Pos = pos,
		Size = { 0.012, 0.05 },
		Color = { 0.6, 0.65, 0.75, 1 },
		HasTexture = true,
		FrameSizesX = { 0.002, 0.002 },
		FrameSizesY = { 0.002, 0.002 },
		States = { { Texture = "common/frame" }, { Texture = "common/frame" }, { Texture = "common/frame" } },
	}
end
local function Back(pos, height)
	return { Pos = pos, Size = { 0.012, height }, Color = { 0.2, 0.25, 0.35, 0.8 }, States = { { Texture = "common/white" } } }
end
local function Messages(height)
	return {
		Pos = { 0.015, 0.015, -4 },
		Size = { 0.42, height },
		textbox_Group = {
			Pos = { 0, 0, -5 },
			Size = { 0.42, height },
			MessageTemplate_Text = With(Text, { Pos = { 0, 0, -6 }, Size = { 0.42, 0.025 }, Visible = false }),
		},
	}
end

GuiScreen = {
	Priority = 520,
	RenderOrder = 52,

	players_Group = {
		Pos = { 0.03, 0.13, -3 },
		Size = { 0.5, 0.4 },
		players_FrameBox = Frame({ 0, 0, -3 }, { 0.5, 0.4 }),
		box_players_Text = With(Label, { Pos = { 0.02, 0.01, -5 }, Size = { 0.3, 0.03 }, DefaultText = "FE.multi_lobby_players" }),
		Players_Listbox = {
			Pos = { 0.006, 0.05, -4 },
			Size = { 0.4875, 0.34 },
			AutoControl = true,
			LineDistance = 0.0,
			Player1_Group = {
				Pos = { 0, 0, -5 },
				Size = { 0.4875, 0.036 },
				player_name_Text = With(Text, { Pos = { 0.05, 0.003, -6 }, Size = { 0.22, 0.03 }, MISColors = RowColors }),
				player_tag_Text = With(Text, { Pos = { 0.28, 0.003, -6 }, Size = { 0.05, 0.03 } }),
				-- The side's flag (blue the American side, red the Japanese) and the ready mark.
				flag_US_Icon = { Pos = { 0.016, 0.004, -6 }, Size = { 0.02, 0.027 }, Color = { 0.45, 0.65, 1, 1 }, States = { { Texture = "common/flag" } } },
				flag_JP_Icon = { Pos = { 0.016, 0.004, -6 }, Size = { 0.02, 0.027 }, Color = { 1, 0.4, 0.35, 1 }, States = { { Texture = "common/flag" } } },
				check_Icon = { Pos = { 0.335, 0.008, -6 }, Size = { 0.015, 0.02 }, Color = Highlight, States = { { Texture = "common/circle" } } },
				Connection_Group = {
					Pos = { 0.42, 0.007, -6 },
					Size = { 0.05, 0.022 },
					ping_1_Icon = With(Bar, { Pos = { 0, 0, -7 } }),
					ping_2_Icon = With(Bar, { Pos = { 0.009, 0, -7 } }),
					ping_3_Icon = With(Bar, { Pos = { 0.018, 0, -7 } }),
					ping_4_Icon = With(Bar, { Pos = { 0.027, 0, -7 } }),
					ping_5_Icon = With(Bar, { Pos = { 0.036, 0, -7 } }),
				},
				OutofControl_Group = {
					Pos = { 0.36, 0.003, -6 },
					Size = { 0.06, 0.03 },
					rank_Icon = { Pos = { 0, 0, -7 }, Size = { 0.02, 0.03 }, Color = Highlight, States = RankStates(20) },
					droprate_Icon = { Pos = { 0.02, 0, -7 }, Size = { 0.02, 0.03 }, Color = White, States = Three },
					speak_Icon = { Pos = { 0.04, 0, -7 }, Size = { 0.02, 0.03 }, Color = White, States = Three },
				},
			},
		},
	},

	settings_Group = {
		Pos = { 0.55, 0.13, -3 },
		Size = { 0.42, 0.4 },
		settings_FrameBox = Frame({ 0, 0, -3 }, { 0.42, 0.4 }),
		game_mode_var_Text = With(Text, { Pos = { 0.02, 0.01, -5 }, Size = { 0.38, 0.03 }, Color = Highlight }),
		map_001_Icon = { Pos = { 0.02, 0.06, -5 }, Size = { 0.15625, 0.20833333 }, Color = White, States = MapStates(8) },
		setting_Clipbox = {
			Pos = { 0.2, 0.06, -4 },
			Size = { 0.19, 0.32 },
			textbox_Group = {
				Pos = { 0, 0, -5 },
				Size = { 0.19, 0.32 },
				Settings_Listbox = {
					Pos = { 0, 0, -5 },
					Size = { 0.19, 0.32 },
					AutoControl = false,
					LineDistance = 0.0,
				},
			},
		},
		setting_template_Group = {
			Pos = { 0.2, 0.06, -6 },
			Size = { 0.19, 0.07 },
			-- The pixel font's letters reach 0.03 down: the value stands clear of its label.
			setting_Text = With(Label, { Pos = { 0, 0, -7 }, Size = { 0.19, 0.032 } }),
			setting_var_Text = With(Text, { Pos = { 0, 0.033, -7 }, Size = { 0.19, 0.032 } }),
		},
		scroll_up2_Icon = { Pos = { 0.395, 0.06, -4 }, Size = { 0.016, 0.03 }, Color = White, States = ArrowStates("up", 3) },
		scroll_down2_Icon = { Pos = { 0.395, 0.35, -4 }, Size = { 0.016, 0.03 }, Color = White, States = ArrowStates("down", 3) },
		scroll_back2_Icon = Back({ 0.397, 0.09, -3 }, 0.26),
		scroll_slider2_FrameBox = Slider({ 0.397, 0.09, -4 }),
	},

	unlock_Group = {
		Pos = { 0.55, 0.55, -3 },
		Size = { 0.2, 0.2 },
		unlock_FrameBox = Frame({ 0, 0, -3 }, { 0.2, 0.2 }),
		-- No class chosen, no unit library here, the chosen class's picture (set by the screen).
		lock_Icon = { Pos = { 0.02, 0.02, -5 }, Size = { 0.16, 0.16 }, Color = White, States = Unlock },
	},

	noseart_Group = {
		Pos = { 0.77, 0.55, -3 },
		Size = { 0.2, 0.2 },
		noseart_FrameBox = Frame({ 0, 0, -3 }, { 0.2, 0.2 }),
		New_5_Text = With(Label, { Pos = { 0.02, 0.01, -5 }, Size = { 0.16, 0.03 } }),
		noseart_Icon = { Pos = { 0.04, 0.05, -5 }, Size = { 0.12, 0.13 }, Color = White, States = { { Texture = "fe/lobby/unlock_disabled.tga" } } },
	},

	chat_Group = {
		Pos = { 0.03, 0.55, -3 },
		Size = { 0.5, 0.3 },
		chat_FrameBox = Frame({ 0, 0, -3 }, { 0.5, 0.3 }),
		-- To everyone (a ring) or to the side (its flag).
		ChatModeGlobal_Icon = { Pos = { 0.015, 0.255, -5 }, Size = { 0.03, 0.03 }, Color = White, States = { { Texture = "common/ring" }, { Texture = "common/ring" }, { Texture = "common/ring" } } },
		ChatModeUSA_Icon = { Pos = { 0.05, 0.255, -5 }, Size = { 0.022, 0.03 }, Color = { 0.45, 0.65, 1, 1 }, States = { { Texture = "common/flag" }, { Texture = "common/flag" }, { Texture = "common/flag" } } },
		ChatModeIJN_Icon = { Pos = { 0.05, 0.255, -5 }, Size = { 0.022, 0.03 }, Color = { 1, 0.4, 0.35, 1 }, States = { { Texture = "common/flag" }, { Texture = "common/flag" }, { Texture = "common/flag" } } },
		chat_Clipbox = Messages(0.23),
		scroll_up_Icon = { Pos = { 0.475, 0.015, -4 }, Size = { 0.016, 0.03 }, Color = White, States = ArrowStates("up", 3) },
		scroll_down_Icon = { Pos = { 0.475, 0.215, -4 }, Size = { 0.016, 0.03 }, Color = White, States = ArrowStates("down", 3) },
		scroll_back_Icon = Back({ 0.477, 0.045, -3 }, 0.17),
		scroll_slider_FrameBox = Slider({ 0.477, 0.045, -4 }),
	},

	event_Group = {
		Pos = { 0.03, 0.55, -3 },
		Size = { 0.5, 0.3 },
		Visible = false,
		event_FrameBox = Frame({ 0, 0, -3 }, { 0.5, 0.3 }),
		event_Clipbox = Messages(0.27),
		scroll_up_Icon = { Pos = { 0.475, 0.015, -4 }, Size = { 0.016, 0.03 }, Color = White, States = ArrowStates("up", 3) },
		scroll_down_Icon = { Pos = { 0.475, 0.255, -4 }, Size = { 0.016, 0.03 }, Color = White, States = ArrowStates("down", 3) },
		scroll_back_Icon = Back({ 0.477, 0.045, -3 }, 0.21),
		scroll_slider_FrameBox = Slider({ 0.477, 0.045, -4 }),
	},
}
