-- The main menu: six entries one under the other in the menu frame, with a bar behind the
-- highlighted one (the screen moves it and colours the entries).
local Entry = {
	Size = { 0.4, 0.06 },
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
		Pos = { 0.1, 0.26, -8 },
		Size = { 0.46, 0.07 },
		Color = { 0.3, 0.45, 0.75, 0.45 },
		States = { { Texture = "common/white" } },
	},
	Campaign_Text = With(Entry, { Pos = { 0.12, 0.27, -10 } }),
	Multiplayer_Text = With(Entry, { Pos = { 0.12, 0.36, -10 } }),
	Options_Text = With(Entry, { Pos = { 0.12, 0.45, -10 } }),
	Libraries_Text = With(Entry, { Pos = { 0.12, 0.54, -10 } }),
	Rewards_Text = With(Entry, { Pos = { 0.12, 0.63, -10 } }),
	Quit_Text = With(Entry, { Pos = { 0.12, 0.72, -10 } }),
}
