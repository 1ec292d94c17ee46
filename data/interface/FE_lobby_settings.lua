-- The host's settings page over the lobby: one row per setting of the game mode (the screen clones
-- the hidden name and value templates), the arrows that step the highlighted value, the map's radar
-- picture (one clone per map) and the description of the highlighted setting.
-- The maps' pictures (the demo's maps both play on the demo island).
local function MapStates(n)
	local states = {}
	for i = 1, n do states[i] = { Texture = "missions/demo01.dds" } end
	return states
end
local RowColors = {
	Normal = { 0.98, 0.86, 0.6, 1 },
	Focus = { 1, 0.95, 0.75, 1 },
	Selected = { 1, 1, 1, 1 },
	Disabled = { 0.5, 0.5, 0.5, 1 },
}
local Text = {
	Size = { 0.18, 0.03 },
	Font = DefaultFont,
	Multiline = false,
	Color = { 0.976471, 0.858824, 0.6, 1 },
	DefaultShadow = 0,
	DefaultText = "",
}

GuiScreen = {
	Priority = 530,
	RenderOrder = 53,

	page_Group = {
		Pos = { 0.2, 0.15, -20 },
		Size = { 0.6, 0.6 },
		page_FrameBox = {
			Pos = { 0, 0, -1 },
			Size = { 0.6, 0.6 },
			Color = { 0.08, 0.12, 0.22, 0.95 },
			HasTexture = true,
			FrameSizesX = { 0.0167, 0.0167 },
			FrameSizesY = { 0.0222, 0.0222 },
			States = { { Texture = "common/frame" } },
		},
		setting_name_Text = With(Text, { Pos = { 0.03, 0.04, -2 }, Color = Grey }),
		Settings_Listbox = {
			Pos = { 0.37, 0.04, -2 },
			Size = { 0.196875, 0.4 },
			AutoControl = true,
			LineDistance = 0.0,
			setting_value_Text = With(Text, { Pos = { 0, 0, -3 }, Size = { 0.17, 0.03 }, MISColors = RowColors }),
		},
		scroll_left_Icon = { Pos = { 0.35, 0.04, -2 }, Size = { 0.016, 0.03 }, Color = White, States = ArrowStates("left", 3) },
		scroll_right_Icon = { Pos = { 0.57, 0.04, -2 }, Size = { 0.016, 0.03 }, Color = White, States = ArrowStates("right", 3) },
		map_001_Icon = { Pos = { 0.03, 0.36, -2 }, Size = { 0.15625, 0.20833333 }, Color = White, States = MapStates(8) },
		selected_description_Text = With(Text, { Pos = { 0.2, 0.46, -2 }, Size = { 0.37, 0.12 }, Multiline = true, Color = Grey }),
	},
}
