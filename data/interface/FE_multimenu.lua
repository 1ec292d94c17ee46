-- The multiplayer main menu's panels: the player's name, rank and score with the rank bars, and the
-- grid of multiplayer achievements (three columns, three rows in view) with its slider. The screen
-- clones the hidden template icon once per achievement and places the clones in the grid.
local Square = { { Texture = "common/white" } }
local States = WhiteStates
local Label = PanelLabel
local Value = With(Label, { Color = White })
local FrameStates = { { Texture = "common/frame" }, { Texture = "common/frame" }, { Texture = "common/frame" } }

GuiScreen = {
	Priority = 510,
	RenderOrder = 51,

	text_Group = {
		Pos = { 0.08, 0.62, -4 },
		Size = { 0.36, 0.12 },
		achievement_name_Text = With(Value, { Pos = { 0, 0, -5 }, Size = { 0.36, 0.035 }, Color = Highlight }),
		achievement_description_Text = With(Value, { Pos = { 0, 0.045, -5 }, Size = { 0.36, 0.07 }, Multiline = true }),
	},

	player_Group = {
		Pos = { 0.5, 0.16, -4 },
		Size = { 0.42, 0.2 },
		playername_Text = With(Label, { Pos = { 0, 0, -5 }, Size = { 0.14, 0.035 }, DefaultText = "FE.multi_playername" }),
		playername_var_Text = With(Value, { Pos = { 0.15, 0, -5 }, Size = { 0.27, 0.035 } }),
		rank_Text = With(Label, { Pos = { 0, 0.045, -5 }, Size = { 0.14, 0.035 }, DefaultText = "FE.multi_rank" }),
		rank_var_Text = With(Value, { Pos = { 0.15, 0.045, -5 }, Size = { 0.2, 0.035 }, Color = Highlight }),
		rank_Icon = { Pos = { 0.36, 0.04, -5 }, Size = { 0.05, 0.05 }, Color = Highlight, States = RankStates(20) },
		multiscore_Text = With(Label, { Pos = { 0, 0.09, -5 }, Size = { 0.14, 0.035 }, DefaultText = "FE.multi_score" }),
		multiscore_var_Text = With(Value, { Pos = { 0.15, 0.09, -5 }, Size = { 0.27, 0.035 } }),
		rankgraf_FrameBox = {
			Pos = { 0, 0.14, -5 },
			Size = { 0.42, 0.03 },
			Color = { 0.08, 0.12, 0.22, 0.9 },
			HasTexture = true,
			FrameSizesX = { 0.003, 0.003 },
			FrameSizesY = { 0.003, 0.003 },
			States = { { Texture = "common/frame" } },
		},
		rank_prog_new_Icon = { Pos = { 0.003, 0.143, -6 }, Size = { 0, 0.024 }, Color = Highlight, States = Square },
		rank_prog_Icon = { Pos = { 0.003, 0.143, -7 }, Size = { 0, 0.024 }, Color = { 0.3, 0.45, 0.75, 1 }, States = Square },
	},

	achievement_FrameBox = {
		Pos = { 0.5, 0.4, -3 },
		Size = { 0.3, 0.34 },
		Color = { 0.08, 0.12, 0.22, 0.9 },
		HasTexture = true,
		FrameSizesX = { 0.0167, 0.0167 },
		FrameSizesY = { 0.0222, 0.0222 },
		States = { { Texture = "common/frame" } },
	},
	achievement_Clipbox = {
		Pos = { 0.51, 0.41, -4 },
		Size = { 0.27, 0.32 },
		achievement_Group = {
			Pos = { 0, 0, 0 },
			Size = { 0.27, 0.32 },
			achievement_0_Icon = {
				Pos = { 0.01, 0.01, -5 },
				Size = { 0.07, 0.085 },
				Color = White,
				States = { { Texture = "common/medal" }, { Texture = "common/medal" }, { Texture = "common/medal" } },
				achievement_lock_Icon = { Pos = { 0.045, 0.055, -6 }, Size = { 0.025, 0.03 }, Color = Grey,
					States = { { Texture = "common/lock" } } },
			},
		},
	},
	select_FrameBox = {
		Pos = { 0.51, 0.41, -100 },
		Size = { 0.07, 0.085 },
		-- See-through: the frame's picture is solid and lies over the chosen icon.
		Color = { 1, 0.85, 0.3, 0.35 },
		HasTexture = true,
		FrameSizesX = { 0.003, 0.003 },
		FrameSizesY = { 0.003, 0.003 },
		States = { { Texture = "common/frame" } },
		Visible = false,
	},
	arrow_top_Icon = { Pos = { 0.805, 0.405, -4 }, Size = { 0.016, 0.03 }, Color = White, States = ArrowStates("up", 3) },
	arrow_bottom_Icon = { Pos = { 0.805, 0.705, -4 }, Size = { 0.016, 0.03 }, Color = White, States = ArrowStates("down", 3) },
	slider_bg_Icon = { Pos = { 0.807, 0.44, -3 }, Size = { 0.012, 0.26 }, Color = { 0.2, 0.25, 0.35, 0.8 }, States = Square },
	slider_FrameBox = {
		Pos = { 0.807, 0.44, -4 },
		Size = { 0.012, 0.065 },
		Color = { 0.6, 0.65, 0.75, 1 },
		HasTexture = true,
		FrameSizesX = { 0.002, 0.002 },
		FrameSizesY = { 0.002, 0.002 },
		States = FrameStates,
	},
}
