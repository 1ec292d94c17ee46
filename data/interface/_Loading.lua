-- The loading screen: the front end's picture, the mission's loading text, a hint and the bar.
GuiScreen = {
	Priority = 900,
	RenderOrder = 90,

	Background_Icon = {
		Pos = { -0.2, 0, -1 },
		Size = { 1.4, 1 },
		Color = { 0.55, 0.55, 0.6, 1 },
		States = { { Texture = "interface/textures/frontend/background.tga" } },
	},
	LoadingText_Text = {
		Pos = { 0.1, 0.74, -10 },
		Size = { 0.8, 0.05 },
		Font = DefaultFont,
		FontScale = 1.5,
		Align = "Center",
		Multiline = false,
		Color = White,
		DefaultShadow = 0,
		DefaultText = "globals.loading",
	},
	-- One of the map's hints for the player's side, when the mission gives any.
	Hint_Text = {
		Pos = { 0.15, 0.88, -10 },
		Size = { 0.7, 0.05 },
		Font = DefaultFont,
		Align = "Center",
		Multiline = true,
		Color = Grey,
		DefaultShadow = 0,
		DefaultText = "",
		Visible = false,
	},
	BarBack_Icon = {
		Pos = { 0.2, 0.82, -5 },
		Size = { 0.6, 0.03 },
		Color = { 0.05, 0.09, 0.18, 0.85 },
		States = { { Texture = "common/white" } },
	},
	Progress_Progbar = {
		Pos = { 0.205, 0.825, -8 },
		Size = { 0.59, 0.02 },
		Color = Highlight,
		DefaultValue = 0,
		States = { { Texture = "common/white" } },
	},
}
