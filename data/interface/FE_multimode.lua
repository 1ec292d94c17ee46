-- The game-mode selector's picture of the highlighted mode (one frame per mode) and its name and
-- description, which scroll inside their clip box when they are longer than it.
local Three = { { Texture = "common/white" }, { Texture = "common/white" }, { Texture = "common/white" } }
local function States(n)
	local states = {}
	for i = 1, n do states[i] = { Texture = "common/white" } end
	return states
end
local Value = {
	Size = { 0.36, 0.035 },
	Font = DefaultFont,
	Multiline = false,
	Color = White,
	DefaultShadow = 0,
	DefaultText = "",
}

GuiScreen = {
	Priority = 510,
	RenderOrder = 51,

	-- The chosen mode's chart, one state a mode in the selector's order.
	missionpicture_Icon = { Pos = { 0.5, 0.16, -4 }, Size = { 0.36, 0.2 }, Color = White, States = {
		{ Texture = "fe/modes/escort.tga" }, { Texture = "fe/modes/siege.tga" }, { Texture = "fe/modes/competitive.tga" },
		{ Texture = "fe/modes/duel.tga" }, { Texture = "fe/modes/island.tga" }, { Texture = "fe/modes/any.tga" } } },
	test_Clipbox = {
		Pos = { 0.5, 0.4, -4 },
		Size = { 0.36, 0.3 },
		textbox_Group = {
			Pos = { 0, 0, 0 },
			Size = { 0.36, 0.3 },
			mode_Text = With(Value, { Pos = { 0, 0, -5 }, Color = Highlight }),
			description_Text = With(Value, { Pos = { 0, 0.05, -5 }, Size = { 0.36, 0.2 }, Multiline = true }),
		},
	},
	arrow_top_scroll_Icon = { Pos = { 0.87, 0.4, -4 }, Size = { 0.016, 0.03 }, Color = White, States = ArrowStates("up", 3) },
	arrow_bottom_scroll_Icon = { Pos = { 0.87, 0.67, -4 }, Size = { 0.016, 0.03 }, Color = White, States = ArrowStates("down", 3) },
	textx_scroll_bg_Icon = { Pos = { 0.872, 0.435, -3 }, Size = { 0.012, 0.23 }, Color = { 0.2, 0.25, 0.35, 0.8 }, States = { { Texture = "common/white" } } },
	textx_scroll_FrameBox = {
		Pos = { 0.872, 0.435, -4 },
		Size = { 0.012, 0.06 },
		Color = { 0.6, 0.65, 0.75, 1 },
		HasTexture = true,
		FrameSizesX = { 0.002, 0.002 },
		FrameSizesY = { 0.002, 0.002 },
		States = { { Texture = "common/frame" }, { Texture = "common/frame" }, { Texture = "common/frame" } },
	},
}
