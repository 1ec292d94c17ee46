-- The spectator display: a score line at the top and, while the player has no unit to take and
-- watches the others, the spectator notice below the middle of the screen.
local Line = {
	Font = DefaultFont,
	Align = "Center",
	Multiline = false,
	DefaultShadow = 0,
}

GuiScreen = {
	Priority = 500,
	RenderOrder = 50,

	Score_Text = With(Line, { Pos = { 0.3, 0.02, -10 }, Size = { 0.4, 0.04 }, Color = White, DefaultText = "" }),
	Spectator_Text = With(Line, {
		Pos = { 0.25, 0.62, -10 },
		Size = { 0.5, 0.05 },
		Color = { 1, 0.85, 0.3, 1 },
		Visible = false,
		DefaultText = "ingame.spectator",
	}),
}
