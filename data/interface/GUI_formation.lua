-- The formation overlay's side panel: the list of the formation's units on the right (one entry a
-- unit, cloned from "GUI_formation_circle") over a dark strip. The arrows from each unit to its slot
-- are added under this root at run time.
local Square = { { Texture = "common/white" } }

GuiScreen = {
	Priority = 520,
	RenderOrder = 52,
	Visible = false,

	list_back_Icon = {
		Pos = { 0.86, 0.1, -5 },
		Size = { 0.1, 0.7 },
		WideScreenAlign = "Right",
		Color = { 0.05, 0.08, 0.12, 0.7 },
		States = Square,
	},
	Jobboldali_Listbox = {
		Pos = { 0.87, 0.12, -10 },
		Size = { 0.08, 0.06 },
		WideScreenAlign = "Right",
	},
}
