-- The warnings panel above the middle of the screen: the first line the pulsing warning (or the wait
-- notice) between two icons, the second the coloured hit message with its icons, the third a plain
-- text line of the screens that use it.
local Line = {
	Font = DefaultFont,
	Align = "Center",
	Multiline = false,
	DefaultShadow = 0,
	DefaultText = "",
}

GuiScreen = {
	Priority = 520,
	RenderOrder = 52,

	first_Group = {
		Pos = { 0.2, 0.3, 0 },
		Size = { 0.6, 0.05 },
		Visible = false,

		warning_text = With(Line, { Pos = { 0.05, 0, -20 }, Size = { 0.5, 0.05 }, Color = { 1, 0.3, 0.2, 1 } }),
		warning_1_Icon = {
			Pos = { 0.0, 0.005, -20 },
			Size = { 0.03, 0.04 },
			Color = { 1, 0.3, 0.2, 1 },
			States = { { Texture = "common/warning" } },
		},
		warning_2_Icon = {
			Pos = { 0.57, 0.005, -20 },
			Size = { 0.03, 0.04 },
			Color = { 1, 0.3, 0.2, 1 },
			States = { { Texture = "common/warning" } },
		},
	},

	second_Group = {
		Pos = { 0.2, 0.36, 0 },
		Size = { 0.6, 0.05 },
		Visible = false,

		second_Text = With(Line, { Pos = { 0.05, 0, -20 }, Size = { 0.5, 0.05 }, Color = White }),
		second_1_Icon = {
			Pos = { 0.0, 0.005, -20 },
			Size = { 0.03, 0.04 },
			States = { { Texture = "common/white" }, { Texture = "common/white" }, { Texture = "common/white" } },
		},
		second_2_Icon = {
			Pos = { 0.57, 0.005, -20 },
			Size = { 0.03, 0.04 },
			States = { { Texture = "common/white" }, { Texture = "common/white" }, { Texture = "common/white" } },
		},
	},

	third_Group = {
		Pos = { 0.2, 0.42, 0 },
		Size = { 0.6, 0.05 },
		Visible = false,

		warning_2_text = With(Line, { Pos = { 0, 0, -20 }, Size = { 0.6, 0.05 }, Color = White }),
	},
}
