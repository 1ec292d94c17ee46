-- The class pictures of the map's popups: one frame per unit class (the numbering of the class
-- icons that the map shares with the head-up screens).
local ClassFrames = ClassIconStates("common/white")

GuiScreen = {
	Priority = 455,
	RenderOrder = 46,

	map_class_Icon = {
		Pos = { 0, 0, -14 },
		-- Small enough to stand between the popup's corner, its name and its distance line.
		Size = { 0.018, 0.016 },
		Visible = false,
		States = ClassFrames,
	},
}
