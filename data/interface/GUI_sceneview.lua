-- The scene view's marks over the units in view: one small square per unit, coloured by what the
-- unit is to the player (own side, enemy, the objective's enemy, not yet identified). The screen
-- clones the four templates, hidden here, for the units it marks.
local Square = { { Texture = "common/white" } }
local Mark = function(colour)
	return { Pos = { 0, 0, -5 }, Size = { 0.01, 0.0133 }, Color = colour, States = Square }
end

GuiScreen = {
	Priority = 300,
	RenderOrder = 30,

	mark_own_Icon = Mark({ 0.35, 0.95, 0.45, 0.8 }),
	mark_enemy_Icon = Mark({ 1, 0.3, 0.25, 0.9 }),
	mark_objective_Icon = Mark({ 1, 0.82, 0.2, 1 }),
	mark_unknown_Icon = Mark({ 0.78, 0.78, 0.78, 0.7 }),
}
