-- The edge flashes of a hit from outside the view: a red band along the top, bottom, left or right.
local Band = { { Texture = "common/white" } }
local Red = { 1, 0.15, 0.1, 1 }

GuiScreen = {
	Priority = 490,
	RenderOrder = 49,

	VillanasFelso_Icon = { Pos = { 0, 0, -5 }, Size = { 1, 0.03 }, Color = Red, Visible = false, States = Band },
	VillanasAlso_Icon = { Pos = { 0, 0.97, -5 }, Size = { 1, 0.03 }, Color = Red, Visible = false, States = Band },
	VillanasBal_Icon = { Pos = { 0, 0, -5 }, Size = { 0.02, 1 }, Color = Red, Visible = false, States = Band },
	VillanasJobb_Icon = { Pos = { 0.98, 0, -5 }, Size = { 0.02, 1 }, Color = Red, Visible = false, States = Band },
}
