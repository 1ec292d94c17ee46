-- The libraries menu of the main menu: the five libraries, the leaderboards and "Back" one under
-- the other in the menu frame, with a bar behind the highlighted one (the screen moves it and
-- colours the entries), laid out as the main menu's own list.
local Entry = {
	Size = { 0.56, 0.06 },
	Font = DefaultFont,
	FontScale = 2,
	Multiline = false,
	Color = Grey,
	DefaultShadow = 0,
	DefaultText = "",
}

GuiScreen = {
	Priority = 500,
	RenderOrder = 50,

	Highlight_Icon = {
		-- Wide enough for the longest entry of either language.
		Pos = { 0.1, 0.24, -8 },
		Size = { 0.6, 0.07 },
		Color = { 0.3, 0.45, 0.75, 0.45 },
		States = { { Texture = "common/white" } },
	},
	Academy_Text = With(Entry, { Pos = { 0.12, 0.25, -10 } }),
	Units_Text = With(Entry, { Pos = { 0.12, 0.33, -10 } }),
	PowerUps_Text = With(Entry, { Pos = { 0.12, 0.41, -10 } }),
	Movies_Text = With(Entry, { Pos = { 0.12, 0.49, -10 } }),
	Achievements_Text = With(Entry, { Pos = { 0.12, 0.57, -10 } }),
	Leaderboards_Text = With(Entry, { Pos = { 0.12, 0.65, -10 } }),
	Back_Text = With(Entry, { Pos = { 0.12, 0.73, -10 } }),
}
