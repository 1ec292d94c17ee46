-- The briefing's list: one entry per objective of the briefed mission and "BACK" last. The screen
-- clones the hidden entry template for each.
local RowColors = {
	Normal = { 0.7, 0.72, 0.76, 1 },
	Focus = { 0.72, 0.62, 0.2, 1 },
	Selected = { 1, 0.85, 0.3, 1 },
	Disabled = { 0.36, 0.38, 0.42, 1 },
}

GuiScreen = {
	Priority = 520,
	RenderOrder = 52,

	Main_Listbox = {
		Pos = { 0.08, 0.62, -10 },
		Size = { 0.3, 0.24 },
		AutoControl = true,
		LineDistance = 0.0,

		MainListbox_Text = {
			Pos = { 0, 0, -2 },
			Size = { 0.3, 0.045 },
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
