-- Shared by every screen layout: run before "interface/<screen>.lua" in the layout's own state.

-- Colours.
White = { 1, 1, 1, 1 }
Black = { 0, 0, 0, 1 }
Grey = { 0.7, 0.7, 0.7, 1 }
Highlight = { 1, 0.85, 0.3, 1 }

-- The text colours of menu items: normal, focus, selected, disabled.
MenuColors = {
	Normal = { 0.7, 0.7, 0.7, 1 },
	Focus = { 1, 1, 1, 1 },
	Selected = { 1, 0.85, 0.3, 1 },
	Disabled = { 0, 0, 0, 0.5 },
}

-- The font every screen uses unless it names another.
DefaultFont = "Main"

-- An entry of a menu's list (the pause menus, the options): its colours normal, highlighted (the
-- list brightens it further), chosen and greyed mark the highlight.
ListEntryColors = {
	Normal = { 0.7, 0.72, 0.76, 1 },
	Focus = { 0.72, 0.62, 0.2, 1 },
	Selected = { 1, 0.85, 0.3, 1 },
	Disabled = { 0.36, 0.38, 0.42, 1 },
}
ListEntry = {
	Pos = { 0, 0, -2 },
	Size = { 0.28, 0.045 },
	Font = DefaultFont,
	FontScale = 1.6,
	Multiline = false,
	Color = Grey,
	MISColors = ListEntryColors,
	DefaultShadow = 0,
	DefaultText = "",
}

-- The panels' small grey label; its value beside it is the same text in white.
PanelLabel = {
	Size = { 0.3, 0.035 },
	Font = DefaultFont,
	Multiline = false,
	Color = Grey,
	DefaultShadow = 0,
	DefaultText = "",
}

-- n states of the plain white texture: a picture that shows one state per rank, medal or mark.
function WhiteStates(n)
	local states = {}
	for i = 1, n do states[i] = { Texture = "common/white" } end
	return states
end

-- A copy of a table with some keys replaced, for elements that differ from a common one in a few keys.
function With(base, changes)
	local copy = {}
	for key, value in pairs(base) do copy[key] = value end
	for key, value in pairs(changes) do copy[key] = value end
	return copy
end
