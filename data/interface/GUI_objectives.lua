-- The objectives overlay in the top left corner: the row of objective numbers after their labels
-- (primary, then secondary), the marker on the selected number and the selected objective's text
-- in a frame of three pieces.
local Square = { { Texture = "common/white" } }
local Text = {
	Font = DefaultFont,
	Multiline = false,
	Color = { 1, 1, 1, 1 },
	DefaultShadow = 0,
}

GuiScreen = {
	Priority = 530,
	RenderOrder = 53,

	Open_Group = {
		Pos = { 0.03, 0.08, 0 },
		Size = { 0.4, 0.2 },
		Visible = false,

		obj_main_Icon = { Pos = { 0, 0, -5 }, Size = { 0.4, 0.05 }, Color = { 0, 0, 0, 0.5 }, States = Square },
		obj_text_top_Icon = { Pos = { 0, 0.05, -5 }, Size = { 0.4, 0.01 }, Color = { 0, 0, 0, 0.5 }, States = Square },
		obj_scale_Icon = { Pos = { 0, 0.06, -5 }, Size = { 0.4, 0.04 }, Color = { 0, 0, 0, 0.5 }, States = Square },
		-- Placed by its lower right corner: turned half round about its first corner.
		obj_text_bottom_Icon = { Pos = { 0.4, 0.11, -5 }, Size = { 0.4, 0.01 }, Rotate = 3.14159265, Color = { 0, 0, 0, 0.5 },
			States = Square },
		PrimaryNumbers_Text = With(Text, { Pos = { 0.01, 0.005, -20 }, Size = { 0.1, 0.04 },
			DefaultText = "ingame.objgui_primary" }),
		SecondaryNumbers_Text = With(Text, { Pos = { 0.2, 0.005, -20 }, Size = { 0.1, 0.04 },
			DefaultText = "ingame.objgui_secondary" }),
		ObjectiveNumbersTemplate_Text = With(Text, { Pos = { 0.1, 0.005, -20 }, Size = { 0.03, 0.04 },
			DefaultText = "" }),
		-- One empty item per objective: stepped through by the list keys, never drawn.
		ObjectiveNumbers_Listbox = { Pos = { 0.1, 0.005, -20 }, Size = { 0.25, 0.04 }, DontMoveTheItems = true },
		KisPocset_Icon = { Pos = { 0.1, 0.005, -15 }, Size = { 0.02, 0.04 }, Color = { 1, 1, 1, 0.6 },
			Visible = false, States = Square },
		SelectedObjective_Text = With(Text, { Pos = { 0.02, 0.06, -20 }, Size = { 0.36, 0.04 },
			Multiline = true, DefaultText = "" }),
	},
}
