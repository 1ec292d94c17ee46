-- One entry of the formation overlay's unit list: a round frame with the unit's class picture. The
-- overlay clones the group once for every unit of the formation; the layout itself stays hidden.
local Square = { { Texture = "common/white" } }

-- The class pictures by frame (frame 3: nothing to show).
local ClassFrames = {}
for frame = 0, 33 do
	ClassFrames[frame + 1] = { Texture = frame == 3 and "common/transparent" or "common/white" }
end

GuiScreen = {
	Priority = 521,
	RenderOrder = 52,

	circle_Group = {
		Pos = { 0, 0, 0 },
		Size = { 0.06, 0.06 },
		Visible = false,

		frame_Icon = { Pos = { 0, 0, -12 }, Size = { 0.06, 0.06 }, Color = { 0.3, 0.4, 0.5, 1 }, States = Square },
		icon_Icon = {
			Pos = { 0.008, 0.008, -14 },
			Size = { 0.044, 0.044 },
			Color = { 0.85, 0.9, 1, 1 },
			Visible = false,
			States = ClassFrames,
		},
	},
}
