-- The create-server popup of the game-mode selector: the host's name and link, and the four rows
-- the host steps with the arrows: players, private slots, minimum and maximum rank (with their rank
-- icons). The screen takes the rows into the popup's list.
local Three = { { Texture = "common/white" }, { Texture = "common/white" }, { Texture = "common/white" } }
local function States(n)
	local states = {}
	for i = 1, n do states[i] = { Texture = "common/white" } end
	return states
end
local RowColors = {
	Normal = { 0.98, 0.86, 0.6, 1 },
	Focus = { 1, 0.95, 0.75, 1 },
	Selected = { 1, 1, 1, 1 },
	Disabled = { 0.47, 0.47, 0.47, 1 },
}
local Label = {
	Size = { 0.18, 0.035 },
	Font = DefaultFont,
	Multiline = false,
	Color = Grey,
	DefaultShadow = 0,
	DefaultText = "",
}
local Row = With(Label, { Size = { 0.12, 0.04 }, Color = White, MISColors = RowColors })
local Bar = { Size = { 0.008, 0.03 }, Color = Highlight, States = Three }

GuiScreen = {
	Priority = 540,
	RenderOrder = 54,

	-- Wide enough for the rank insignia after the rows' step arrows.
	cs_popup_Group = {
		Pos = { 0.28, 0.25, -20 },
		Size = { 0.44, 0.4 },
		popup_FrameBox = {
			Pos = { 0, 0, -1 },
			Size = { 0.44, 0.4 },
			-- Opaque: the mode selector under the popup must not show through its rows.
			Color = { 0.08, 0.12, 0.22, 1 },
			HasTexture = true,
			FrameSizesX = { 0.0167, 0.0167 },
			FrameSizesY = { 0.0222, 0.0222 },
			States = { { Texture = "common/frame" } },
		},
		players_Text = With(Label, { Pos = { 0.02, 0.12, -2 }, DefaultText = "FE.multi_createplayers" }),
		private_slot_Text = With(Label, { Pos = { 0.02, 0.17, -2 }, DefaultText = "FE.multi_createprivate" }),
		min_rank_Text = With(Label, { Pos = { 0.02, 0.22, -2 }, DefaultText = "FE.multi_createrankmin" }),
		max_rank_Text = With(Label, { Pos = { 0.02, 0.27, -2 }, DefaultText = "FE.multi_createrankmax" }),
		ingamemap_Group = {
			Pos = { 0.02, 0.02, -2 },
			Size = { 0.36, 0.36 },
			server_name_t_Text = With(Label, { Pos = { 0, 0, -3 }, Size = { 0.25, 0.035 }, Color = White }),
			connection_t_Text = With(Label, { Pos = { 0, 0.045, -3 }, Size = { 0.1, 0.035 } }),
			Connection_Group = {
				Pos = { 0.27, 0.005, -3 },
				Size = { 0.06, 0.03 },
				ping_1_Icon = With(Bar, { Pos = { 0, 0, -4 } }),
				ping_2_Icon = With(Bar, { Pos = { 0.012, 0, -4 } }),
				ping_3_Icon = With(Bar, { Pos = { 0.024, 0, -4 } }),
				ping_4_Icon = With(Bar, { Pos = { 0.036, 0, -4 } }),
				ping_5_Icon = With(Bar, { Pos = { 0.048, 0, -4 } }),
			},
			scroll_left_Icon = { Pos = { 0.17, 0.1, -3 }, Size = { 0.016, 0.03 }, Color = White, States = ArrowStates("left", 3) },
			scroll_right_Icon = { Pos = { 0.33, 0.1, -3 }, Size = { 0.016, 0.03 }, Color = White, States = ArrowStates("right", 3) },
			popup_Listbox = {
				Pos = { 0.2, 0.1, -3 },
				Size = { 0.13, 0.2 },
				AutoControl = true,
				LineDistance = 0.01,
				players_t_Text = With(Row, { Pos = { 0, 0, -4 } }),
				private_t_Text = With(Row, { Pos = { 0, 0.05, -4 } }),
				min_rank_t_Text = With(Row, { Pos = { 0, 0.1, -4 } }),
				max_rank_t_Text = With(Row, { Pos = { 0, 0.15, -4 } }),
			},
			-- The rank's insignia stands after its row's step arrow, clear of the label and the name.
			min_rank_Group = {
				Pos = { 0.35, 0.2, -3 },
				Size = { 0.03, 0.04 },
				rank_Icon = { Pos = { 0, 0, -4 }, Size = { 0.03, 0.04 }, Color = Highlight, States = RankStates(20) },
			},
			max_rank_Group = {
				Pos = { 0.35, 0.25, -3 },
				Size = { 0.03, 0.04 },
				rank_Icon = { Pos = { 0, 0, -4 }, Size = { 0.03, 0.04 }, Color = Highlight, States = RankStates(20) },
			},
		},
	},
}
