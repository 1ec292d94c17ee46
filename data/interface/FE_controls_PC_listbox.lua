-- The keyboard setup's list of categories and presets: the front end's and the pause menus' (the
-- screen shows one of them and fills it with copies of the hidden entry), and the line that names
-- the control the selected binding conflicts with.
local Entry = With(ListEntry, { Size = { 0.3, 0.05 }, Visible = false })
local List = { Size = { 0.3, 0.5 }, AutoControl = true, LineDistance = 0.012, NewHighlightIndex = 9 }

GuiScreen = {
	Priority = 600,
	RenderOrder = 60,

	Main_Listbox = With(List, { Pos = { 0.12, 0.27, -10 }, MainListbox_Text = Entry }),
	Ingame_Main_Listbox = With(List, { Pos = { 0.36, 0.3, -10 }, Visible = false, MainListbox_Text = Entry }),
	SelectedConflict_Text = With(PanelLabel, {
		Pos = { 0.12, 0.84, -10 },
		Size = { 0.75, 0.035 },
		Color = { 1, 0.35, 0.3, 1 },
		Visible = false,
	}),
}
