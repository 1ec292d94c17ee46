-- The pause menu of single play: the list of entries in a dark frame in the middle of the screen,
-- the two marks that tell of new tips beside the tips entry (the screen places them). They stand
-- beside the tips entry whichever entry is highlighted, so they take the warning colour of a new
-- note rather than the highlight's yellow, which would read as the selection.
local Square = { { Texture = "common/white" } }
local NewTips = { 1, 0.35, 0.3, 1 }

GuiScreen = {
	Priority = 700,
	RenderOrder = 70,

	pause_BG_FrameBox = {
		Pos = { 0.33, 0.3, -5 },
		Size = { 0.34, 0.44 },
		Color = { 0.08, 0.12, 0.22, 0.9 },
		HasTexture = true,
		FrameSizesX = { 0.0167, 0.0167 },
		FrameSizesY = { 0.0222, 0.0222 },
		States = { { Texture = "common/frame" } },
	},

	Main_Listbox = {
		Pos = { 0.36, 0.33, -10 },
		Size = { 0.28, 0.4 },
		AutoControl = true,
		LineDistance = 0.012,
		-- The entries' colours mark the highlight: no frame around it.
		NewHighlightIndex = 9,

		MainListbox_Text = ListEntry,
		felki_bal_Icon = { Pos = { 0, 0, -3 }, Size = { 0.008, 0.03 }, Color = NewTips, Visible = false, States = Square },
		felki_jobb_Icon = { Pos = { 0, 0, -3 }, Size = { 0.008, 0.03 }, Color = NewTips, Visible = false, States = Square },
	},
}
