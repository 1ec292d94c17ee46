-- The libraries screen's lists on the left: the categories or groups of a page, the order of
-- battle's slots (with the headings of its three groups) and the difficulty choice. The screen
-- clones each list's hidden entry template for its entries.
local Entry = With(ListEntry, { Pos = { 0.0, 0, -2 }, Size = { 0.26, 0.04 }, FontScale = 1.3 })
local Row = {
	Pos = { 0, 0, -2 },
	Size = { 0.28, 0.045 },
	Visible = false,
	MenuItem_Text = Entry,
	NumUnits_Text = With(Entry, { Pos = { 0.2, 0, -2 }, Size = { 0.06, 0.04 } }),
}
local Heading = With(PanelLabel, { Pos = { 0.04, 0.2, -3 }, Color = Highlight, Visible = false })

GuiScreen = {
	Priority = 507,
	RenderOrder = 52,

	-- The lists stand inside the menu frame (0.06 across): the order of battle's headings stand
	-- 0.03 left of its rows.
	Main_Listbox = {
		Pos = { 0.07, 0.2, -10 },
		Size = { 0.28, 0.6 },
		AutoControl = true,
		LineDistance = 0.0,
		Item_Group = Row,
	},
	MainOOB_Listbox = {
		Pos = { 0.09, 0.24, -10 },
		Size = { 0.28, 0.6 },
		AutoControl = true,
		LineDistance = 0.0,
		Visible = false,
		Item_Group = Row,
	},
	-- The difficulties stand in the middle of the page's panel (0.36 to 0.96 across, 0.16 to 0.62
	-- down): the screen centres each entry on the list's left edge.
	Difficulty_Listbox = {
		Pos = { 0.66, 0.33, -10 },
		Size = { 0.24, 0.3 },
		AutoControl = true,
		LineDistance = 0.02,
		Visible = false,
		MainListbox_Text = With(ListEntry, { Visible = false }),
	},
	Fixed_Text = With(Heading, { DefaultText = "FE.oob_fixed" }),
	Changeable_Text = With(Heading, { DefaultText = "FE.oob_changeable" }),
	Bonus_Text = With(Heading, { DefaultText = "FE.oob_bonus" }),
}
