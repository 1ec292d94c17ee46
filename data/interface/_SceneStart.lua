-- The scene-start screen: the loaded scene waits for a key, and says so near the foot of the
-- picture.
GuiScreen = {
	Priority = 850,
	RenderOrder = 85,

	PressAnyKey_Text = {
		Font = DefaultFont,
		Align = "Center",
		Multiline = false,
		DefaultShadow = 0,
		Pos = { 0, 0.8, -10 },
		Size = { 1, 0.05 },
		FontScale = 2,
		Color = White,
		DefaultText = "FE.title_press_any_key",
	},
}
