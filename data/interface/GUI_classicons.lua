-- The class pictures of the map's popups: one frame per unit class (the numbering of the class
-- icons that the map shares with the head-up screens).
local ClassFrames = {}
for frame = 0, 33 do
	ClassFrames[frame + 1] = { Texture = "common/white" }
end

GuiScreen = {
	Priority = 455,
	RenderOrder = 46,

	map_class_Icon = {
		Pos = { 0, 0, -14 },
		Size = { 0.03, 0.04 },
		Visible = false,
		States = ClassFrames,
	},
}
