-- The mission tree: the list of campaigns or of one campaign's missions on the left, the chosen
-- mission's picture, name and description on the right, and why it cannot start when it cannot.
local Row = {
	Size = { 0.36, 0.05 },
	Font = DefaultFont,
	FontScale = 1.5,
	Multiline = false,
	Color = Grey,
	DefaultShadow = 0,
	DefaultText = "",
	Visible = false,
}

GuiScreen = {
	Priority = 500,
	RenderOrder = 50,

	Header_Text = {
		Pos = { 0.1, 0.23, -10 },
		Size = { 0.36, 0.05 },
		Font = DefaultFont,
		FontScale = 1.5,
		Multiline = false,
		Color = Highlight,
		DefaultShadow = 0,
		DefaultText = "FE.campaign_header",
	},
	Highlight_Icon = {
		Pos = { 0.09, 0.3, -8 },
		Size = { 0.38, 0.055 },
		Color = { 0.3, 0.45, 0.75, 0.45 },
		States = { { Texture = "common/white" } },
	},
	Row0_Text = With(Row, { Pos = { 0.1, 0.305, -10 } }),
	Row1_Text = With(Row, { Pos = { 0.1, 0.365, -10 } }),
	Row2_Text = With(Row, { Pos = { 0.1, 0.425, -10 } }),
	Row3_Text = With(Row, { Pos = { 0.1, 0.485, -10 } }),
	Row4_Text = With(Row, { Pos = { 0.1, 0.545, -10 } }),
	Row5_Text = With(Row, { Pos = { 0.1, 0.605, -10 } }),
	Row6_Text = With(Row, { Pos = { 0.1, 0.665, -10 } }),
	Row7_Text = With(Row, { Pos = { 0.1, 0.725, -10 } }),

	Picture_Icon = {
		Pos = { 0.52, 0.24, -8 },
		Size = { 0.38, 0.28 },
		Color = White,
		Visible = false,
		States = { { Texture = "common/white" } },
	},
	Name_Text = {
		Pos = { 0.52, 0.54, -10 },
		Size = { 0.38, 0.05 },
		Font = DefaultFont,
		FontScale = 1.5,
		Multiline = false,
		Color = White,
		DefaultShadow = 0,
		DefaultText = "",
	},
	Description_Text = {
		Pos = { 0.52, 0.6, -10 },
		Size = { 0.38, 0.16 },
		Font = DefaultFont,
		Multiline = true,
		Color = Grey,
		DefaultShadow = 0,
		DefaultText = "",
	},
	Reason_Text = {
		Pos = { 0.52, 0.77, -10 },
		Size = { 0.38, 0.05 },
		Font = DefaultFont,
		Multiline = true,
		Color = { 1, 0.45, 0.35, 1 },
		DefaultShadow = 0,
		DefaultText = "",
		Visible = false,
	},
}
