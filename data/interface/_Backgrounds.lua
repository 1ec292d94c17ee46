-- The front end's backgrounds: the dusk-sea picture behind every menu (made by mktex "frontend"),
-- the frame around the menu area and the title bar with the screen's title and the side's flag.
-- The picture and the panels are drawn with the plain picture shader: they are never tinted,
-- pulsed or clipped, and they cover most of the screen.
local Panel = {
	Color = { 0.05, 0.09, 0.18, 0.78 },
	ShaderName = "guiplain.mshd",
	HasTexture = true,
	FrameSizesX = { 0.0167, 0.0167 },
	FrameSizesY = { 0.0222, 0.0222 },
	States = { { Texture = "common/frame" } },
	Visible = false,
}

GuiScreen = {
	Priority = 100,
	RenderOrder = 10,

	Picture_Icon = {
		Pos = { -0.2, 0, -1 },
		Size = { 1.4, 1 },
		Color = White,
		Visible = false,
		ShaderName = "guiplain.mshd",
		States = { { Texture = "interface/textures/frontend/background.tga" } },
	},
	Menu_FrameBox = With(Panel, { Pos = { 0.06, 0.2, -3 }, Size = { 0.88, 0.64 } }),
	TitleBar_FrameBox = With(Panel, {
		Pos = { 0.06, 0.06, -3 },
		Size = { 0.88, 0.1 },

		Title_Text = {
			Pos = { 0.03, 0.03, -5 },
			Size = { 0.7, 0.05 },
			Font = DefaultFont,
			FontScale = 1.5,
			Multiline = false,
			Color = Highlight,
			DefaultShadow = 0,
			DefaultText = "",
		},
		-- The sides' flags: 0 American, 1 Japanese (the screen gives each its side's colour).
		Flag_Icon = {
			Pos = { 0.8, 0.02, -5 },
			Size = { 0.04, 0.055 },
			Visible = false,
			States = { { Texture = "common/flag" }, { Texture = "common/flag" } },
		},
	}),
}
