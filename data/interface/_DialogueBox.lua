-- The dialog box: a framed box in the middle of the screen with the caption, the message and the
-- option labels in one row under them (the box lays the shown labels out across its width).
local Label = {
	Pos = { 0, 0, -12 },
	Size = { 0.16, 0.04 },
	Font = DefaultFont,
	Multiline = false,
	Color = White,
	DefaultShadow = 0,
	DefaultText = "",
	Visible = false,
}

GuiScreen = {
	Priority = 800,
	RenderOrder = 80,

	background_Icon = {
		Pos = { 0, 0, -2 },
		Size = { 1, 1 },
		WideScreenAlign = "Left",
		Color = { 0.05, 0.1, 0.2, 1 },
		Visible = false,
		States = { { Texture = "common/white" } },
	},

	dialog_BG_FrameBox = {
		Pos = { 0.18, 0.35, -5 },
		Size = { 0.64, 0.3 },
		-- Opaque: the menu under the box must not show through its text.
		Color = { 0.12, 0.18, 0.3, 1 },
		HasTexture = true,
		FrameSizesX = { 0.0167, 0.0167 },
		FrameSizesY = { 0.0222, 0.0222 },
		States = { { Texture = "common/frame" } },

		Gamertag_Text = {
			Pos = { 0.03, 0.025, -10 },
			Size = { 0.58, 0.04 },
			Font = DefaultFont,
			Align = "Center",
			Multiline = false,
			Color = Highlight,
			DefaultShadow = 0,
			DefaultText = "",
		},
		Message_Text = {
			Pos = { 0.03, 0.08, -10 },
			Size = { 0.58, 0.14 },
			Font = DefaultFont,
			Align = "Center",
			Multiline = true,
			Color = White,
			DefaultShadow = 0,
			DefaultText = "",
		},
		Options_Listbox = {
			Pos = { 0, 0.235, -10 },
			Size = { 0.64, 0.045 },

			Yes_Text = Label,
			No_Text = Label,
			Accept_Text = Label,
			Checkpoint_Text = Label,
		},
	},
}
