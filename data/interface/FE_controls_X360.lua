-- The controller layout's pages: for planes, ships and submarines what each stick does, its
-- labels beside a plain picture of the pad (the screen swaps the two sticks' labels on request).
local Label = {
	Size = { 0.22, 0.035 },
	Font = DefaultFont,
	Multiline = false,
	Color = White,
	DefaultShadow = 0,
}
local Pad = {
	Pos = { 0.42, 0.35, -3 },
	Size = { 0.2, 0.2 },
	Color = { 0.25, 0.28, 0.34, 1 },
	States = { { Texture = "common/white" } },
}
local function Page(vehicle)
	return {
		Pos = { 0, 0, 0 },
		Size = { 1, 1 },
		pad_Icon = Pad,
		LeftStickVert_Text = With(Label, { Pos = { 0.18, 0.36, -4 }, DefaultText = "FE.cl_" .. vehicle .. "_lvert" }),
		LeftStickHorz_Text = With(Label, { Pos = { 0.18, 0.41, -4 }, DefaultText = "FE.cl_" .. vehicle .. "_lhorz" }),
		LeftStickClick_Text = With(Label, { Pos = { 0.18, 0.46, -4 }, DefaultText = "FE.cl_" .. vehicle .. "_lclick" }),
		RightStickVert_Text = With(Label, { Pos = { 0.64, 0.36, -4 }, DefaultText = "FE.cl_" .. vehicle .. "_rvert" }),
		RightStickHorz_Text = With(Label, { Pos = { 0.64, 0.41, -4 }, DefaultText = "FE.cl_" .. vehicle .. "_rhorz" }),
		RightStickClick_Text = With(Label, { Pos = { 0.64, 0.46, -4 }, DefaultText = "FE.cl_" .. vehicle .. "_rclick" }),
	}
end

GuiScreen = {
	Priority = 600,
	RenderOrder = 60,

	ingame_FrameBox = With(OptionsPanel, { Pos = { 0.06, 0.22, -2 }, Size = { 0.88, 0.56 } }),
	Plane_Group = Page("plane"),
	Ship_Group = Page("ship"),
	Submarine_Group = Page("sub"),
}
