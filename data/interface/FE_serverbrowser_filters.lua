-- The session browser's filter page: nine rows (a label, the value and the two step arrows) that
-- the screen clones from the hidden line template into the list.
local Three = { { Texture = "common/white" }, { Texture = "common/white" }, { Texture = "common/white" } }
local RowColors = {
	Normal = { 0.98, 0.86, 0.6, 1 },
	Focus = { 1, 0.95, 0.75, 1 },
	Selected = { 1, 1, 1, 1 },
	Disabled = { 0.5, 0.5, 0.5, 1 },
}
local Text = {
	Size = { 0.3, 0.035 },
	Font = DefaultFont,
	Multiline = false,
	Color = { 0.976471, 0.858824, 0.6, 1 },
	MISColors = RowColors,
	DefaultShadow = 0,
	DefaultText = "",
}

GuiScreen = {
	Priority = 530,
	RenderOrder = 53,

	filters_popup_FrameBox = {
		Pos = { 0.2, 0.18, -20 },
		Size = { 0.6, 0.56 },
		Color = { 0.08, 0.12, 0.22, 0.95 },
		HasTexture = true,
		FrameSizesX = { 0.0167, 0.0167 },
		FrameSizesY = { 0.0222, 0.0222 },
		States = { { Texture = "common/frame" } },
	},
	cucc_Group = {
		Pos = { 0.23, 0.22, -21 },
		Size = { 0.54, 0.5 },
		Settings_Listbox = {
			Pos = { 0, 0, -22 },
			Size = { 0.54, 0.5 },
			AutoControl = true,
			LineDistance = 0.01,
			menu_line_Group = {
				Pos = { 0, 0, -23 },
				Size = { 0.484375, 0.04 },
				Visible = false,
				setting_name_Text = With(Text, { Pos = { 0, 0, -24 } }),
				setting_value_Text = With(Text, { Pos = { 0.36, 0, -24 }, Size = { 0.09, 0.035 }, Color = White }),
				scroll_left_Icon = { Pos = { 0.34, 0.002, -24 }, Size = { 0.016, 0.03 }, Color = White, States = ArrowStates("left", 3) },
				scroll_right_Icon = { Pos = { 0.46, 0.002, -24 }, Size = { 0.016, 0.03 }, Color = White, States = ArrowStates("right", 3) },
			},
		},
	},
}
