-- The session browser's main page: the server list with its four column headers and slider, the
-- details of the highlighted session (map name, radar picture, rank range, drop rate) and the filter
-- summary. The screen clones the hidden row template once per listed session, the detail rows and
-- the nine filter rows from their templates.
local Three = { { Texture = "common/white" }, { Texture = "common/white" }, { Texture = "common/white" } }
local SortStates = { { Texture = "common/transparent" }, { Texture = "common/transparent" },
	{ Texture = "common/arrow_up" }, { Texture = "common/arrow_down" } }
local function States(n)
	local states = {}
	for i = 1, n do states[i] = { Texture = "common/white" } end
	return states
end
local RowColors = {
	Normal = { 0.98, 0.86, 0.6, 1 },
	Focus = { 1, 0.95, 0.75, 1 },
	Selected = { 1, 1, 1, 1 },
	Disabled = { 0.5, 0.5, 0.5, 1 },
}
local Text = {
	Size = { 0.15, 0.035 },
	Font = DefaultFont,
	Multiline = false,
	Color = { 0.976471, 0.858824, 0.6, 1 },
	DefaultShadow = 0,
	DefaultText = "",
}
local Label = With(Text, { Color = Grey })
local Bar = { Size = { 0.008, 0.03 }, Color = Highlight, States = Three }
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
		Size = { 0.012, 0.06 },
		Color = { 0.6, 0.65, 0.75, 1 },
		HasTexture = true,
		FrameSizesX = { 0.002, 0.002 },
		FrameSizesY = { 0.002, 0.002 },
		States = { { Texture = "common/frame" }, { Texture = "common/frame" }, { Texture = "common/frame" } },
	}
end

GuiScreen = {
	Priority = 510,
	RenderOrder = 51,

	servers_fix_Group = {
		Pos = { 0.04, 0.14, -3 },
		Size = { 0.5, 0.5 },
		servers_FrameBox = Frame({ 0, 0, -3 }, { 0.5, 0.5 }),
		noserver_Text = With(Text, { Pos = { 0.05, 0.2, -5 }, Size = { 0.4, 0.035 }, Visible = false }),
		-- A column's sort mark: nothing (frames 0 and 1) until the list is sorted by it, then an arrow up
		-- (ascending, frame 2) or down (descending, frame 3) before its heading; the connection's
		-- column has no heading, its mark stands clear of "Players".
		realation_server_Icon = { Pos = { 0.02, 0.015, -4 }, Size = { 0.016, 0.02 }, Color = Highlight, States = SortStates },
		realation_mode_Icon = { Pos = { 0.2, 0.015, -4 }, Size = { 0.016, 0.02 }, Color = Highlight, States = SortStates },
		realation_player_Icon = { Pos = { 0.33, 0.015, -4 }, Size = { 0.016, 0.02 }, Color = Highlight, States = SortStates },
		realation_connect_Icon = { Pos = { 0.45, 0.015, -4 }, Size = { 0.016, 0.02 }, Color = Highlight, States = SortStates },
		server_head_Text = With(Label, { Pos = { 0.04, 0.01, -4 }, DefaultText = "FE.multi_browser_server" }),
		mode_head_Text = With(Label, { Pos = { 0.22, 0.01, -4 }, Size = { 0.1, 0.035 }, DefaultText = "FE.multi_browser_mode" }),
		player_head_Text = With(Label, { Pos = { 0.35, 0.01, -4 }, Size = { 0.06, 0.035 }, DefaultText = "FE.multi_browser_players" }),
	},
	servers_Clipbox = {
		Pos = { 0.05, 0.19, -4 },
		Size = { 0.47, 0.44 },
		servers_Listbox = {
			Pos = { 0, 0, -5 },
			Size = { 0.47, 0.44 },
			AutoControl = true,
			LineDistance = 0.0,
			listbox1_Group = {
				Pos = { 0, 0, -6 },
				Size = { 0.47, 0.04 },
				Visible = false,
				server_Text = With(Text, { Pos = { 0, 0, -7 }, MISColors = RowColors }),
				mode_Text = With(Text, { Pos = { 0.17, 0, -7 }, Size = { 0.12, 0.035 } }),
				players_Text = With(Text, { Pos = { 0.3, 0, -7 }, Size = { 0.06, 0.035 } }),
				Connection_Group = {
					Pos = { 0.37, 0.005, -7 },
					Size = { 0.06, 0.03 },
					ping_1_Icon = With(Bar, { Pos = { 0, 0, -8 } }),
					ping_2_Icon = With(Bar, { Pos = { 0.012, 0, -8 } }),
					ping_3_Icon = With(Bar, { Pos = { 0.024, 0, -8 } }),
					ping_4_Icon = With(Bar, { Pos = { 0.036, 0, -8 } }),
					ping_5_Icon = With(Bar, { Pos = { 0.048, 0, -8 } }),
				},
			},
		},
	},
	slider_pos_Group = {
		Pos = { 0.525, 0.22, -4 },
		Size = { 0.012, 0.38 },
		back_Icon = { Pos = { 0, 0, -4 }, Size = { 0.012, 0.38 }, Color = { 0.2, 0.25, 0.35, 0.8 }, States = { { Texture = "common/white" } } },
		slider_Group = {
			Pos = { 0, 0, -5 },
			Size = { 0.012, 0.38 },
			slider_FrameBox = Slider({ 0, 0, -5 }),
		},
	},
	ScrollUp_Icon = { Pos = { 0.523, 0.19, -4 }, Size = { 0.016, 0.03 }, Color = White, States = ArrowStates("up", 3) },
	ScrollDown_Icon = { Pos = { 0.523, 0.6, -4 }, Size = { 0.016, 0.03 }, Color = White, States = ArrowStates("down", 3) },

	settings_Group = {
		Pos = { 0.56, 0.14, -3 },
		Size = { 0.4, 0.32 },
		settings_FrameBox = Frame({ 0, 0, -3 }, { 0.4, 0.32 }),
		game_mode_var_Text = With(Text, { Pos = { 0.02, 0.015, -5 }, Size = { 0.36, 0.035 }, Color = Highlight }),
		map_Icon = { Pos = { 0.02, 0.06, -5 }, Size = { 0.15625, 0.20833333 }, Color = White, States = { { Texture = "common/white" } } },
		-- Stands in for a map without a picture (and no session chosen): a dark inset, not a bright block.
		tilt_Icon = { Pos = { 0.02, 0.06, -6 }, Size = { 0.15625, 0.20833333 }, Color = { 0.04, 0.06, 0.12, 1 }, States = { { Texture = "common/white" } } },
		setting_Clipbox = {
			Pos = { 0.19, 0.06, -4 },
			Size = { 0.2, 0.24 },
			setting_template_Group = {
				Pos = { 0, 0, -5 },
				Size = { 0.2, 0.24 },
				-- Its width places the values after the labels: as wide as "Highest rank", the longest.
				setting_Text = With(Label, { Pos = { 0, 0, -6 }, Size = { 0.16, 0.035 } }),
				setting_var_Text = With(Label, { Pos = { 0, 0.045, -6 }, Size = { 0.1, 0.035 } }),
				rank_Icon = { Pos = { 0.1, 0, -6 }, Size = { 0.03, 0.04 }, Color = Highlight, States = RankStates(20) },
			},
		},
		scroll_up2_Icon = { Pos = { 0.38, 0.06, -4 }, Size = { 0.016, 0.03 }, Color = White, States = ArrowStates("up", 3) },
		scroll_down2_Icon = { Pos = { 0.38, 0.27, -4 }, Size = { 0.016, 0.03 }, Color = White, States = ArrowStates("down", 3) },
		back_Icon = { Pos = { 0.382, 0.09, -3 }, Size = { 0.012, 0.17 }, Color = { 0.2, 0.25, 0.35, 0.8 }, States = { { Texture = "common/white" } } },
		slider_FrameBox = Slider({ 0.382, 0.09, -4 }),
	},

	filters_Group = {
		Pos = { 0.56, 0.48, -3 },
		Size = { 0.4, 0.3 },
		New_FrameBox = Frame({ 0, 0, -3 }, { 0.4, 0.3 }),
		filters_head_Text = With(Label, { Pos = { 0.02, 0.015, -5 }, Size = { 0.3, 0.035 }, DefaultText = "FE.multi_browser_filters" }),
		setting_Clipbox = {
			Pos = { 0.02, 0.0, -4 },
			Size = { 0.35, 0.29 },
			textbox_Group = {
				Pos = { 0, 0, -5 },
				Size = { 0.35, 0.29 },
				moving_Group = {
					Pos = { 0, 0, -5 },
					Size = { 0.35, 0.29 },
					setting_template_Group = {
						Pos = { 0, 0.075, -6 },
						Size = { 0.35, 0.025 },
						setting_var_Text = With(Label, { Pos = { 0, 0, -7 }, Size = { 0.25, 0.025 } }),
						nike_Icon = { Pos = { 0.27, 0, -7 }, Size = { 0.02, 0.025 }, Color = Highlight, States = { { Texture = "common/white" } } },
						setting_2_Text = With(Text, { Pos = { 0.27, 0, -7 }, Size = { 0.07, 0.025 } }),
					},
					-- The rows' pitch: a line of the font (0.0333) and a gap, so that one row's tails stay
					-- clear of the next row's capitals; the box scrolls the rest.
					setting_template_next_line_Group = { Pos = { 0, 0.112, -6 }, Size = { 0.35, 0.025 } },
				},
			},
		},
		scroll_up2_Icon = { Pos = { 0.38, 0.01, -4 }, Size = { 0.016, 0.03 }, Color = White, States = ArrowStates("up", 3) },
		scroll_down2_Icon = { Pos = { 0.38, 0.26, -4 }, Size = { 0.016, 0.03 }, Color = White, States = ArrowStates("down", 3) },
		scroll_back2_Icon = { Pos = { 0.382, 0.04, -3 }, Size = { 0.012, 0.22 }, Color = { 0.2, 0.25, 0.35, 0.8 }, States = { { Texture = "common/white" } } },
		scroll_slider2_FrameBox = Slider({ 0.382, 0.04, -4 }),
	},
}
