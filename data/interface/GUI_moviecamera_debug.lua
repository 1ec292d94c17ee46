-- The movie camera editor's small display: the names of the targets it may pick, the name of the
-- deck position it took, the editor's cursor and the arrow that shows which view limit was just
-- recorded. All start hidden; the screen shows them for a moment.
local Square = { { Texture = "common/white" } }

GuiScreen = {
	Priority = 870,
	RenderOrder = 87,

	TargetNames_Text = {
		Pos = { 0.03, 0.1, -10 },
		Size = { 0.4, 0.3 },
		Font = DefaultFont,
		Multiline = true,
		Color = { 1, 1, 1, 1 },
		DefaultText = "",
		Visible = false,
	},
	DeckPosName_Text = {
		Pos = { 0.3, 0.12, -10 },
		Size = { 0.4, 0.04 },
		Font = DefaultFont,
		Align = "Center",
		Color = { 1, 0.75, 1, 1 },
		DefaultText = "",
		Visible = false,
	},
	TempEditCursor_Icon = {
		Pos = { 0.49, 0.49, -12 },
		Size = { 0.02, 0.02 },
		Color = { 1, 1, 0, 1 },
		Visible = false,
		States = Square,
	},
	TempEditArrow_Icon = {
		Pos = { 0.48, 0.4, -12 },
		Size = { 0.04, 0.06 },
		Pivot = { 0.5, 0.5 },
		Color = { 1, 1, 1, 1 },
		Visible = false,
		States = Square,
	},
}
