-- The game-mode selector's list of modes. The screen clones the hidden entry template once per mode.
local RowColors = {
	Normal = { 0.98, 0.86, 0.6, 1 },
	Focus = { 1, 0.95, 0.75, 1 },
	Selected = { 1, 1, 1, 1 },
	Disabled = { 0.5, 0.5, 0.5, 1 },
}

GuiScreen = {
	Priority = 520,
	RenderOrder = 52,

	Main_Listbox = {
		Pos = { 0.08, 0.3, -10 },
		Size = { 0.36, 0.3 },
		AutoControl = true,
		LineDistance = 0.0,
		MainListbox_Text = {
			Pos = { 0, 0, -2 },
			Size = { 0.34, 0.045 },
			Font = DefaultFont,
			FontScale = 1.2,
			Multiline = false,
			Color = Grey,
			MISColors = RowColors,
			DefaultShadow = 0,
			DefaultText = "",
			Visible = false,
		},
	},
}
