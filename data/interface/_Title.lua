-- The title: the game's name and its line under it in the upper half of the picture, the
-- blinking "press any key" line near the foot and a signal lamp flashing under it.
local Line = {
	Font = DefaultFont,
	Align = "Center",
	Multiline = false,
	DefaultShadow = 0,
}

GuiScreen = {
	Priority = 300,
	RenderOrder = 30,

	Name_Text = With(Line, {
		Pos = { 0, 0.28, -10 },
		Size = { 1, 0.12 },
		FontScale = 4,
		Color = Highlight,
		DefaultText = "FE.title_name",
	}),
	Subtitle_Text = With(Line, {
		Pos = { 0, 0.42, -10 },
		Size = { 1, 0.05 },
		FontScale = 1.5,
		Color = Grey,
		DefaultText = "FE.title_subtitle",
	}),
	PressAnyKey_Text = With(Line, {
		Pos = { 0, 0.78, -10 },
		Size = { 1, 0.05 },
		FontScale = 2,
		Color = White,
		DefaultText = "FE.title_press_any_key",
	}),
	-- A signal lamp under the prompt, flashing its call: a flip-book of the lamp low (a small disc)
	-- for one frame and lit (the full disc) for three, stepped on the application clock whatever
	-- the frame rate.
	SignalLamp_AnimIcon = {
		Pos = { 0.5, 0.875, -10 },
		Size = { 0.025, 0.0333 },
		Pivot = { 0.5, 0.5 },
		Color = Highlight,
		FPS = 3,
		States = {
			{ Texture = "common/circle", Size = { 0.0125, 0.0167 } },
			{ Texture = "common/circle" },
			{ Texture = "common/circle" },
			{ Texture = "common/circle" },
		},
	},
}
