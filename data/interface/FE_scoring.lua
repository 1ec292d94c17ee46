-- The rewards screen: the debriefing after a mission or a match. Six page groups of which one is
-- shown at a time (single-player result, multiplayer result with the players, objectives, detailed
-- score, rank progress, awards), the page arrows, and the pop-up of a promotion or an unlocked
-- unit. The screen clones the hidden templates for the objective rows, the players and the awards.
local Square = { { Texture = "common/white" } }
local Frame = { { Texture = "common/frame" } }
-- The picture of a rank or a medal shows one state per rank. There are no such pictures yet: their
-- places stay empty (a clear colour) rather than showing plain blocks.
local States = WhiteStates
local NoPicture = { 1, 1, 1, 0 }
local Label = PanelLabel
local Value = With(Label, { Color = White })
local Panel = {
	Pos = { 0, 0, -2 },
	Size = { 0.8, 0.64 },
	Color = { 0.08, 0.12, 0.22, 0.9 },
	HasTexture = true,
	FrameSizesX = { 0.0167, 0.0167 },
	FrameSizesY = { 0.0222, 0.0222 },
	States = Frame,
}
local Slider = ScrollSlider

GuiScreen = {
	Priority = 500,
	RenderOrder = 50,

	-- State 0 after a won mission, 1 (the framed look) after a lost one.
	backgrnd_Icon = {
		Pos = { 0.1, 0.16, -1 },
		Size = { 0.8, 0.66 },
		Color = { 0.1, 0.16, 0.3, 0.55 },
		States = { { Texture = "common/white" }, { Texture = "common/frame" } },
	},
	-- The page arrows: an arrow head in each of the three states (shown, lit, pressed).
	prev_page_Icon = { Pos = { 0.06, 0.46, -6 }, Size = { 0.03, 0.06 }, Color = Highlight, States = ArrowStates("left", 3) },
	next_page_Icon = { Pos = { 0.91, 0.46, -6 }, Size = { 0.03, 0.06 }, Color = Highlight, States = ArrowStates("right", 3) },

	single_page1_Group = {
		Pos = { 0.1, 0.17, 0 },
		Size = { 0.8, 0.64 },
		Visible = false,
		single_BG_FrameBox = Panel,
		debriefing_Clipbox = {
			Pos = { 0.03, 0.04, -4 },
			Size = { 0.45, 0.5 },
			move_Group = {
				Pos = { 0, 0, 0 },
				Size = { 0.45, 0.5 },
				congrat1_Text = { Pos = { 0, 0, -5 }, Size = { 0.45, 0.5 }, Font = DefaultFont, Multiline = true,
					Color = White, DefaultShadow = 0, DefaultText = "" },
			},
		},
		slider_Group = Slider(0.5, 0.06, 0.46),
		rank_Icon = { Pos = { 0.6, 0.05, -4 }, Size = { 0.08, 0.08 }, Color = Highlight, States = RankStates(20) },
		medal_Icon = { Pos = { 0.7, 0.05, -4 }, Size = { 0.06, 0.08 }, Color = NoPicture, States = States(4) },
		info_Group = {
			Pos = { 0.56, 0.2, -4 },
			Size = { 0.22, 0.2 },
			time_Text = With(Label, { Pos = { 0, 0, -5 }, Size = { 0.12, 0.035 }, DefaultText = "FE.scoring_time" }),
			time_value_Text = With(Value, { Pos = { 0.12, 0, -5 }, Size = { 0.1, 0.035 } }),
			score_Text = With(Label, { Pos = { 0, 0.05, -5 }, Size = { 0.12, 0.035 }, DefaultText = "FE.scoring_score" }),
			score_value_Text = With(Value, { Pos = { 0.12, 0.05, -5 }, Size = { 0.1, 0.035 } }),
		},
	},

	multi_page1_Group = {
		Pos = { 0.1, 0.17, 0 },
		Size = { 0.8, 0.64 },
		Visible = false,
		multi_BG_FrameBox = Panel,
		-- The reason of the end has the whole first line; the time stands below it, right of the
		-- first side's line (a long reason ran into it when they shared the line).
		time_value_Text = With(Value, { Pos = { 0.6, 0.06, -5 }, Size = { 0.15, 0.035 } }),
		END_Text = With(Value, { Pos = { 0.03, 0.02, -5 }, Size = { 0.74, 0.035 }, Color = Highlight }),
		USA_Text = With(Value, { Pos = { 0.03, 0.06, -5 }, Size = { 0.5, 0.035 } }),
		JAP_Text = With(Value, { Pos = { 0.03, 0.3, -5 }, Size = { 0.5, 0.035 } }),
		players_Listbox = {
			Pos = { 0.03, 0.1, -4 },
			Size = { 0.575, 0.5 },
			AutoControl = true,
			DontMoveTheItems = true,
			LineDistance = 0.0,
			NewHighlightIndex = 9,
			template_Group = {
				Pos = { 0, 0, -2 },
				Size = { 0.575, 0.027 },
				rank_Text = With(Value, { Pos = { 0, 0, -3 }, Size = { 0.04, 0.027 } }),
				flag_Icon = { Pos = { 0.045, 0.004, -3 }, Size = { 0.025, 0.018 }, Color = White,
					States = { { Texture = "common/white" }, { Texture = "common/frame" } } },
				rank_Icon = { Pos = { 0.075, 0.002, -3 }, Size = { 0.022, 0.022 }, Color = Highlight, States = RankStates(20) },
				name_Text = With(Value, { Pos = { 0.1, 0, -3 }, Size = { 0.22, 0.027 } }),
				clan_Text = With(Label, { Pos = { 0.33, 0, -3 }, Size = { 0.1, 0.027 } }),
				score_Text = With(Value, { Pos = { 0.45, 0, -3 }, Size = { 0.1, 0.027 } }),
			},
		},
	},

	objectives_page_Group = {
		Pos = { 0, 0, 0 },
		Size = { 1, 1 },
		Visible = false,
		-- Why a lost play was lost.
		reason_Text = With(Value, { Pos = { 0.14, 0.15, -5 }, Size = { 0.72, 0.035 }, Color = { 0.9, 0.3, 0.25, 1 } }),
		primary_header_Text = With(Label, { Pos = { 0.14, 0.2, -5 }, Color = Highlight, DefaultText = "FE.scoring_primary" }),
		secondary_header_Text = With(Label, { Pos = { 0.14, 0.4, -5 }, Color = Highlight, DefaultText = "FE.scoring_secondary" }),
		hidden_header_Text = With(Label, { Pos = { 0.14, 0.6, -5 }, Color = Highlight, DefaultText = "FE.scoring_hidden" }),
		primary_FrameBox = With(Panel, { Pos = { 0.13, 0.24, -2 }, Size = { 0.74, 0.1 } }),
		secondary_FrameBox = With(Panel, { Pos = { 0.13, 0.44, -2 }, Size = { 0.74, 0.1 } }),
		hidden_FrameBox = With(Panel, { Pos = { 0.13, 0.64, -2 }, Size = { 0.74, 0.1 } }),
		obj_template_Group = {
			Pos = { 0.15, 0.3, -4 },
			Size = { 0.7, 0.028 },
			number_Text = With(Value, { Pos = { 0, 0, -5 }, Size = { 0.04, 0.028 } }),
			primary_Text = With(Value, { Pos = { 0.04, 0, -5 }, Size = { 0.44, 0.028 } }),
			primary_value_Text = With(Value, { Pos = { 0.5, 0, -5 }, Size = { 0.12, 0.028 }, Color = { 0.3, 0.8, 0.3, 1 } }),
			primary_point_value_Text = With(Value, { Pos = { 0.63, 0, -5 }, Size = { 0.07, 0.028 } }),
		},
	},

	-- Never enabled: paging does not reach it.
	detail_page_Group = {
		Pos = { 0.1, 0.17, 0 },
		Size = { 0.8, 0.64 },
		Visible = false,
		clipbox_Clipbox = {
			Pos = { 0.03, 0.04, -4 },
			Size = { 0.7, 0.56 },
			header_template_Group = { Pos = { 0, 0, -4 }, Size = { 0.7, 0.03 } },
			key_template_Group = { Pos = { 0, 0, -4 }, Size = { 0.35, 0.03 } },
			value_template_Group = { Pos = { 0.35, 0, -4 }, Size = { 0.35, 0.03 } },
			move_Group = { Pos = { 0, 0, 0 }, Size = { 0.7, 0.56 } },
		},
		slider_Group = Slider(0.76, 0.06, 0.52),
	},

	multiscore_page_Group = {
		Pos = { 0.1, 0.17, 0 },
		Size = { 0.8, 0.64 },
		Visible = false,
		rank_BG_FrameBox = Panel,
		rank_Icon = { Pos = { 0.05, 0.06, -4 }, Size = { 0.1, 0.1 }, Color = Highlight, States = RankStates(20) },
		player_Group = {
			Pos = { 0.2, 0.06, -4 },
			Size = { 0.55, 0.4 },
			rank_var_Text = With(Value, { Pos = { 0, 0, -5 }, Size = { 0.5, 0.04 }, Color = Highlight }),
			playername_var_Text = With(Value, { Pos = { 0, 0.06, -5 }, Size = { 0.3, 0.035 } }),
			multiscore_var_Text = With(Value, { Pos = { 0, 0.11, -5 }, Size = { 0.3, 0.035 } }),
			rankgraf_FrameBox = With(Panel, { Pos = { 0, 0.18, -5 }, Size = { 0.5, 0.04 } }),
			rank_prog_new_Icon = { Pos = { 0.003, 0.183, -6 }, Size = { 0, 0.034 }, Color = Highlight, States = Square },
			rank_prog_Icon = { Pos = { 0.003, 0.183, -7 }, Size = { 0, 0.034 }, Color = { 0.3, 0.45, 0.75, 1 }, States = Square },
		},
	},

	awards_page_Group = {
		Pos = { 0.1, 0.17, 0 },
		Size = { 0.8, 0.64 },
		Visible = false,
		awards_BG_FrameBox = Panel,
		awards_Clipbox = {
			Pos = { 0.03, 0.04, -4 },
			Size = { 0.7, 0.56 },
			move_Group = {
				Pos = { 0, 0, 0 },
				Size = { 0.7, 0.56 },
				template_Group = {
					Pos = { 0, 0, -4 },
					Size = { 0.7, 0.08 },
					award_Icon = { Pos = { 0, 0, -5 }, Size = { 0.07, 0.07 }, Color = White, States = Square },
					award_title_Text = With(Value, { Pos = { 0.09, 0, -5 }, Size = { 0.6, 0.035 }, Color = Highlight }),
					award_detail_Text = { Pos = { 0.09, 0.04, -5 }, Size = { 0.6, 0.035 }, Font = DefaultFont,
						Multiline = true, Color = White, DefaultShadow = 0, DefaultText = "" },
				},
			},
		},
		slider_Group = Slider(0.76, 0.06, 0.52),
	},

	-- The pop-up of a promotion or an unlocked unit over the page.
	pop_Group = {
		Pos = { 0.25, 0.3, -20 },
		Size = { 0.5, 0.34 },
		Visible = false,
		back_Icon = { Pos = { 0, 0, -20 }, Size = { 0.5, 0.34 }, Color = { 0.06, 0.1, 0.2, 0.97 },
			States = { { Texture = "common/white" }, { Texture = "common/frame" } } },
		info_Text = With(Value, { Pos = { 0.03, 0.03, -22 }, Size = { 0.44, 0.04 }, Color = Highlight }),
		rank_Icon = { Pos = { 0.03, 0.1, -22 }, Size = { 0.1, 0.1 }, Color = Highlight, States = RankStates(20) },
		unit_Icon = { Pos = { 0.03, 0.1, -22 }, Size = { 0.16, 0.1 }, Color = White, States = Square },
		rank_Text = With(Value, { Pos = { 0.21, 0.13, -22 }, Size = { 0.27, 0.04 } }),
		A_Text = With(Value, { Pos = { 0.03, 0.27, -22 }, Size = { 0.04, 0.04 } }),
		B_Text = With(Value, { Pos = { 0.08, 0.27, -22 }, Size = { 0.3, 0.04 } }),
	},
}
