-- The open objectives beside the pause menu: up to three primary and three secondary ones under
-- their headings. A row is as tall as its text (one or two lines); each list has room for three
-- rows of two lines.
local Heading = {
	Size = { 0.3, 0.04 },
	Font = DefaultFont,
	Multiline = false,
	Color = Highlight,
	DefaultShadow = 0,
}

GuiScreen = {
	Priority = 690,
	RenderOrder = 69,

	GUI_pause_objectives_FrameBox = {
		Pos = { 0.69, 0.3, -5 },
		Size = { 0.29, 0.54 },
		Color = { 0.08, 0.12, 0.22, 0.85 },
		HasTexture = true,
		FrameSizesX = { 0.0167, 0.0167 },
		FrameSizesY = { 0.0222, 0.0222 },
		States = { { Texture = "common/frame" } },

		primary_objectives_Text = With(Heading, { Pos = { 0.015, 0.02, -10 }, DefaultText = "ingame.objgui_primary" }),
		secondary_objectives_Text = With(Heading, { Pos = { 0.015, 0.27, -10 }, DefaultText = "ingame.objgui_secondary" }),
		objectives_listbox_Text = {
			Pos = { 0, 0, -10 },
			Size = { 0.26, 0.05 },
			Font = DefaultFont,
			Multiline = true,
			Color = White,
			DefaultShadow = 0,
			DefaultText = "",
		},
		Primary_Listbox = { Pos = { 0.02, 0.07, -10 }, Size = { 0.26, 0.19 }, LineDistance = 0.005 },
		Secondary_Listbox = { Pos = { 0.02, 0.32, -10 }, Size = { 0.26, 0.19 }, LineDistance = 0.005 },
	},
}
