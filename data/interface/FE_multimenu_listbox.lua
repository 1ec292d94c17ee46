-- The multiplayer main menu's two lists: the match type (ranked or player match, online only) and
-- the match entries (quick, custom, create). The screen clones each list's hidden entry template.
local RowColors = {
	Normal = { 0.98, 0.86, 0.6, 1 },
	Focus = { 1, 0.95, 0.75, 1 },
	Selected = { 1, 1, 1, 1 },
	Disabled = { 0.5, 0.5, 0.5, 1 },
}
local function List(y)
	return {
		Pos = { 0.08, y, -10 },
		Size = { 0.36, 0.2 },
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
	}
end

GuiScreen = {
	Priority = 520,
	RenderOrder = 52,

	Ranked_Listbox = List(0.3),
	Main_Listbox = List(0.3),
}
