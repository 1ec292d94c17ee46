-- The options screen's category list: the front end's and the pause menus' (the screen shows one
-- of them and fills it with copies of the hidden entry).
local EntryColors = {
	Normal = { 0.7, 0.72, 0.76, 1 },
	Focus = { 0.72, 0.62, 0.2, 1 },
	Selected = { 1, 0.85, 0.3, 1 },
	Disabled = { 0.36, 0.38, 0.42, 1 },
}
local Entry = {
	Pos = { 0, 0, -2 },
	Size = { 0.3, 0.05 },
	Font = DefaultFont,
	FontScale = 1.6,
	Multiline = false,
	Color = Grey,
	MISColors = EntryColors,
	DefaultShadow = 0,
	DefaultText = "",
	Visible = false,
}
local List = {
	Size = { 0.3, 0.5 },
	AutoControl = true,
	LineDistance = 0.012,
	NewHighlightIndex = 9,
}

GuiScreen = {
	Priority = 600,
	RenderOrder = 60,

	Main_Listbox = With(List, { Pos = { 0.12, 0.27, -10 }, MainListbox_Text = Entry }),
	Ingame_Main_Listbox = With(List, { Pos = { 0.36, 0.3, -10 }, Visible = false, MainListbox_Text = Entry }),
}
