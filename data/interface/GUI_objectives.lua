-- The objectives overlay in the top left corner: the objective numbers after their labels (primary
-- on the first row, secondary on the second), the ring round the selected number and the selected
-- objective's text in a frame of three pieces. It keeps left of the top of the middle (the support
-- panel and the countdown's box from 0.29) and under the power-ups' sign.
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
		Pos = { 0.03, 0.11, 0 },
		Size = { 0.25, 0.2 },
		Visible = false,

		obj_main_Icon = { Pos = { 0, 0, -5 }, Size = { 0.25, 0.075 }, Color = { 0, 0, 0, 0.5 }, States = Square },
		obj_text_top_Icon = { Pos = { 0, 0.075, -5 }, Size = { 0.25, 0.01 }, Color = { 0, 0, 0, 0.5 }, States = Square },
		obj_scale_Icon = { Pos = { 0, 0.085, -5 }, Size = { 0.25, 0.04 }, Color = { 0, 0, 0, 0.5 }, States = Square },
		-- Placed by its lower right corner: turned half round about its first corner.
		obj_text_bottom_Icon = { Pos = { 0.25, 0.135, -5 }, Size = { 0.25, 0.01 }, Rotate = 3.14159265, Color = { 0, 0, 0, 0.5 },
			States = Square },
		PrimaryNumbers_Text = With(Text, { Pos = { 0.01, 0.003, -20 }, Size = { 0.12, 0.035 },
			DefaultText = "ingame.objgui_primary" }),
		SecondaryNumbers_Text = With(Text, { Pos = { 0.01, 0.038, -20 }, Size = { 0.12, 0.035 },
			DefaultText = "ingame.objgui_secondary" }),
		ObjectiveNumbersTemplate_Text = With(Text, { Pos = { 0.13, 0.003, -20 }, Size = { 0.03, 0.035 },
			DefaultText = "" }),
		-- One empty item per objective: stepped through by the list keys, never drawn.
		ObjectiveNumbers_Listbox = { Pos = { 0.13, 0.003, -20 }, Size = { 0.11, 0.07 }, DontMoveTheItems = true },
		-- A ring round the selected number: a filled mark would hide it.
		KisPocset_Icon = { Pos = { 0.13, 0.003, -15 }, Size = { 0.018, 0.03 }, Color = Highlight,
			Visible = false, States = { { Texture = "common/ring" } } },
		SelectedObjective_Text = With(Text, { Pos = { 0.02, 0.085, -20 }, Size = { 0.22, 0.04 },
			Multiline = true, DefaultText = "" }),
	},
}
