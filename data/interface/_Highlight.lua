-- The highlight frames that screens move over the focused element, and the safe-zone frames that
-- show the part of a television picture every set displays (4:3 and 16:9). The highlights are a
-- plain translucent bar behind the focused text, in the main menu's colour, so that the text stays
-- readable on it.
GuiScreen = {
	Priority = 900,
	RenderOrder = 90,

	hl_FrameBox = {
		Pos = { -1, -1, -10 },
		Size = { 0.2, 0.1 },
		Visible = false,
		HasTexture = false,
		Color = { 0.3, 0.45, 0.75, 0.45 },
		-- A plain bar has no border to cut: borders as high as a low bar would overlap and draw a
		-- brighter band through the text.
		FrameSizesX = { 0, 0 },
		FrameSizesY = { 0, 0 },
		States = { { Texture = "common/frame" } },
	},

	hlCircle_FrameBox = {
		Pos = { -1, -1, -10 },
		Size = { 0.1, 0.1333 },
		Visible = false,
		HasTexture = false,
		Color = { 0.3, 0.45, 0.75, 0.45 },
		FrameSizesX = { 0, 0 },
		FrameSizesY = { 0, 0 },
		States = { { Texture = "common/circle" } },
	},

	safezone_43_FrameBox = {
		Pos = { 0.05, 0.05, 0 },
		Size = { 0.9, 0.9 },
		Visible = false,
		HasTexture = true,
		FrameSizesX = { 0.0167, 0.0167 },
		FrameSizesY = { 0.0222, 0.0222 },
		States = { { Texture = "common/frame" } },
	},

	safezone_169_FrameBox = {
		Pos = { -0.1167, 0.05, 0 },
		Size = { 1.2333, 0.9 },
		Visible = false,
		FrameSizesX = { 0.0167, 0.0167 },
		FrameSizesY = { 0.0222, 0.0222 },
		States = { { Texture = "common/frame" } },
	},
}
