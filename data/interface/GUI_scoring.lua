-- The points sheet of a match: a header per side (flag, name, total) and a row per player under it
-- (points, name, clan, the microphone while the player talks). The screen clones the hidden
-- header and the row template for each side and player.
local Square = { { Texture = "common/white" } }
local RowColors = {
	Normal = { 0.7, 0.72, 0.76, 1 },
	Focus = { 0.72, 0.62, 0.2, 1 },
	Selected = { 1, 0.85, 0.3, 1 },
	Disabled = { 0.36, 0.38, 0.42, 1 },
}
local Cell = {
	Size = { 0.12, 0.03 },
	Font = DefaultFont,
	Multiline = false,
	Color = Grey,
	MISColors = RowColors,
	DefaultShadow = 0,
	DefaultText = "",
}
local Ping = { Pos = { 0, 0, -3 }, Size = { 0.004, 0.02 }, Color = White, States = Square }

GuiScreen = {
	Priority = 700,
	RenderOrder = 70,

	scoring_BG_FrameBox = {
		Pos = { 0.2, 0.15, -5 },
		Size = { 0.6, 0.7 },
		Color = { 0.08, 0.12, 0.22, 0.9 },
		HasTexture = true,
		FrameSizesX = { 0.0167, 0.0167 },
		FrameSizesY = { 0.0222, 0.0222 },
		States = { { Texture = "common/frame" } },
	},

	-- A side's header: the flag shows state 0 for the Allied side, 1 for the Japanese one.
	Header_Group = {
		Pos = { 0.23, 0.18, -8 },
		Size = { 0.54, 0.03 },
		USN_Icon = { Pos = { 0, 0.004, -9 }, Size = { 0.03, 0.022 }, Color = White,
			States = { { Texture = "common/white" }, { Texture = "common/frame" } } },
		USN_Text = With(Cell, { Pos = { 0.04, 0, -9 }, Size = { 0.3, 0.03 }, Color = Highlight }),
		USN_point_Text = With(Cell, { Pos = { 0.42, 0, -9 }, Color = Highlight }),
	},

	Main_Listbox = {
		Pos = { 0.23, 0.18, -10 },
		Size = { 0.54, 0.6 },
		AutoControl = true,
		LineDistance = 0.0,
		NewHighlightIndex = 9,

		Player_Group = {
			Pos = { 0, 0, -2 },
			Size = { 0.54, 0.03 },
			Player_name_Text = With(Cell, { Pos = { 0.04, 0, -3 }, Size = { 0.2, 0.03 } }),
			Player_clan_Text = With(Cell, { Pos = { 0.25, 0, -3 } }),
			Player_point_Text = With(Cell, { Pos = { 0.42, 0, -3 } }),
			mic_Icon = { Pos = { 0.005, 0.005, -3 }, Size = { 0.02, 0.02 }, Color = Highlight, Visible = false,
				States = Square },
			Connection_Group = {
				Pos = { 0.51, 0.005, -3 },
				Size = { 0.025, 0.02 },
				ping_1_Icon = With(Ping, { Pos = { 0, 0, -3 } }),
				ping_2_Icon = With(Ping, { Pos = { 0.005, 0, -3 } }),
				ping_3_Icon = With(Ping, { Pos = { 0.01, 0, -3 } }),
				ping_4_Icon = With(Ping, { Pos = { 0.015, 0, -3 } }),
				ping_5_Icon = With(Ping, { Pos = { 0.02, 0, -3 } }),
			},
		},
	},
}
