-- The cut-scenes' letterbox: a black bar along the top and one along the bottom of the screen; the
-- screens slide them in and out.
local Square = { { Texture = "common/white" } }

GuiScreen = {
	Priority = 860,
	RenderOrder = 86,

	up_Icon = { Pos = { -1, 0, -20 }, Size = { 3, 1 }, Pivot = { 0, 1 }, Color = { 0, 0, 0, 1 }, Visible = false, States = Square },
	down_Icon = { Pos = { -1, 1, -20 }, Size = { 3, 1 }, Color = { 0, 0, 0, 1 }, Visible = false, States = Square },
}
