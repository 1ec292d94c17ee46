-- The damage display beside the instruments: the symbols of water, fire, engine (periscope on a
-- submarine) and armament with a circle filling for each as that damage grows, and a highlight
-- under the symbol the repair crews work on first.
local Square = { { Texture = "common/white" } }

local function Symbol(x, colour, visible)
	return {
		Pos = { x, 0.7, -20 },
		Size = { 0.024, 0.032 },
		WideScreenAlign = "Right",
		Color = colour,
		Visible = visible,
		States = Square,
	}
end

local function Mark(x)
	return {
		Pos = { x - 0.004, 0.695, -15 },
		Size = { 0.032, 0.042 },
		WideScreenAlign = "Right",
		Color = { 1, 1, 1, 0 },
		States = Square,
	}
end

local function Circle(x)
	return {
		Pos = { x - 0.004, 0.695, -25 },
		Size = { 0.032, 0.042 },
		WideScreenAlign = "Right",
		Texture = "common/circle",
		Color = { 1, 0.3, 0.2, 0.8 },
		Value = 0,
		Visible = false,
	}
end

GuiScreen = {
	Priority = 500,
	RenderOrder = 50,

	-- Water, fire, engine, armament, periscope (the submarine's third symbol).
	Icon_1_Icon = Symbol(0.78, { 0.3, 0.6, 1, 1 }, true),
	Icon_2_Icon = Symbol(0.82, { 1, 0.55, 0.1, 1 }, true),
	Icon_3_Icon = Symbol(0.86, { 0.7, 0.7, 0.7, 1 }, true),
	Icon_4_Icon = Symbol(0.9, { 0.85, 0.85, 0.5, 1 }, true),
	Icon_5_Icon = Symbol(0.86, { 0.5, 0.8, 0.6, 1 }, false),
	Hl_1_Icon = Mark(0.78),
	Hl_2_Icon = Mark(0.82),
	Hl_3_Icon = Mark(0.86),
	Hl_4_Icon = Mark(0.9),
	circle_1_Section = Circle(0.78),
	circle_2_Section = Circle(0.82),
	circle_3_Section = Circle(0.86),
	circle_4_Section = Circle(0.9),
}
