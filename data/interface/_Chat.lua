-- The text chat: the newest lines over the game (ChatModeOff), the full in-game view with the last
-- lines and the input line (ChatModeOn), and the lobby's input line (the lobby draws the history
-- in its own pane). The message templates are only cloned; lines stack upwards from them in game.
local Line = {
	Size = { 0.6, 0.028 },
	Font = DefaultFont,
	Multiline = false,
	Color = White,
	DefaultShadow = 0,
	DefaultText = "",
}

GuiScreen = {
	Priority = 780,
	RenderOrder = 78,

	ChatModeOff_Group = {
		Pos = { 0.02, 0, 0 },
		Size = { 0.6, 0.2 },
		MessageTemplate_Text = With(Line, { Pos = { 0, 0.62, -10 } }),
	},
	ChatModeOn_Group = {
		Pos = { 0.02, 0, 0 },
		Size = { 0.6, 0.5 },
		MessageTemplate_Text = With(Line, { Pos = { 0, 0.62, -10 } }),
		SendMessage_Text = With(Line, { Pos = { 0, 0.66, -10 } }),
	},
	Lobby_Group = {
		Pos = { 0.04, 0, 0 },
		Size = { 0.5, 0.05 },
		SendMessage_Text = With(Line, { Pos = { 0, 0.9, -10 }, Size = { 0.5, 0.028 } }),
	},
}
