-- The camera-control screen's binoculars: while the zoom is up the view shows through two
-- overlapping round fields, the rest of the screen black.
GuiScreen = {
	Priority = 450,
	RenderOrder = 40,

	-- The whole wide screen: from the left edge past the 4:3 area (0.1417 of it each side).
	binoculars_mask_Icon = {
		Pos = { 0, 0, -6 },
		Size = { 1.2833, 1 },
		WideScreenAlign = "Left",
		Color = { 0, 0, 0, 1 },
		States = { { Texture = "interface/textures/common/binoculars.tga" } },
	},
}
