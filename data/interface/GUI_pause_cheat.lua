-- The cheat pause of an automated run: one line across the top of the screen.
GuiScreen = {
	Priority = 700,
	RenderOrder = 70,

	cheat_Icon = {
		Pos = { 0.35, 0.04, -5 },
		Size = { 0.3, 0.06 },
		Color = { 0, 0, 0, 0.6 },
		States = { { Texture = "common/white" } },
	},
	cheat_Text = {
		Pos = { 0.35, 0.05, -10 },
		Size = { 0.3, 0.04 },
		Font = DefaultFont,
		Align = "Center",
		Multiline = false,
		Color = Highlight,
		DefaultShadow = 0,
		DefaultText = "ingame.paused",
	},
}
