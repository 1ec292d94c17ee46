-- The multiplayer error screen: a framed box with the message, a second line under it and the
-- answers (yes and no, or accept) in one list across its width.
local Answer = {
	Pos = { 0, 0, -12 },
	Size = { 0.16, 0.04 },
	Font = DefaultFont,
	Multiline = false,
	Color = White,
	DefaultShadow = 0,
	DefaultText = "",
}

GuiScreen = {
	Priority = 790,
	RenderOrder = 79,

	dialog_BG_FrameBox = {
		Pos = { 0.18, 0.35, -5 },
		Size = { 0.64, 0.3 },
		Color = { 0.12, 0.18, 0.3, 0.94 },
		HasTexture = true,
		FrameSizesX = { 0.0167, 0.0167 },
		FrameSizesY = { 0.0222, 0.0222 },
		States = { { Texture = "common/frame" }, { Texture = "common/frame" } },

		Message_Text = {
			Pos = { 0.03, 0.04, -10 },
			Size = { 0.58, 0.1 },
			Font = DefaultFont,
			Align = "Center",
			Multiline = true,
			Color = White,
			DefaultShadow = 0,
			DefaultText = "",
		},
		MessageLower_Text = {
			Pos = { 0.03, 0.15, -10 },
			Size = { 0.58, 0.05 },
			Font = DefaultFont,
			Align = "Center",
			Multiline = true,
			Color = Grey,
			DefaultShadow = 0,
			DefaultText = "",
		},
		Options_Listbox = {
			Pos = { 0, 0.23, -11 },
			Size = { 0.64, 0.05 },
			AutoControl = true,
			DontMoveTheItems = true,
			Yes_Text = With(Answer, { Pos = { 0.1, 0, -12 } }),
			No_Text = With(Answer, { Pos = { 0.38, 0, -12 } }),
			Accept_Text = With(Answer, { Pos = { 0.24, 0, -12 } }),
		},
	},
}
