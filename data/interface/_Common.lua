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

-- The framed dark panel behind the options' pages, hidden until a screen shows it.
OptionsPanel = {
	Color = { 0.08, 0.12, 0.22, 0.85 },
	HasTexture = true,
	FrameSizesX = { 0.0167, 0.0167 },
	FrameSizesY = { 0.0222, 0.0222 },
	States = { { Texture = "common/frame" } },
	Visible = false,
}

-- n states of the plain white texture: a picture that shows one state per rank, medal or mark.
function WhiteStates(n)
	local states = {}
	for i = 1, n do states[i] = { Texture = "common/white" } end
	return states
end

-- n states of a rank's insignia, four ranks to a picture: one to four chevrons, then a star.
function RankStates(n)
	local states = {}
	for i = 1, n do
		local grade = (i - 1 - (i - 1) % 4) / 4 + 1
		if grade > 5 then grade = 5 end
		states[i] = { Texture = "common/rank" .. grade }
	end
	return states
end

-- n states of an arrow head pointing "up", "down", "left" or "right" (the scroll and step arrows).
function ArrowStates(direction, n)
	local states = {}
	for i = 1, n do states[i] = { Texture = "common/arrow_" .. direction } end
	return states
end

-- A copy of a table with some keys replaced, for elements that differ from a common one in a few keys.
function With(base, changes)
	local copy = {}
	for key, value in pairs(base) do copy[key] = value end
	for key, value in pairs(changes) do copy[key] = value end
	return copy
end

-- A scroll bar beside a clipped area: its track, its bar and two arrows (three states each: normal,
-- hovered, pressed).
function ScrollSlider(x, y, height)
	return {
		Pos = { x, y, -4 },
		Size = { 0.012, height },
		back_Icon = { Pos = { 0, 0, -3 }, Size = { 0.012, height }, Color = { 0.2, 0.25, 0.35, 0.8 },
			States = WhiteStates(1) },
		slider_FrameBox = {
			Pos = { 0, 0, -4 },
			Size = { 0.012, height / 4 },
			Color = { 0.6, 0.65, 0.75, 1 },
			HasTexture = true,
			FrameSizesX = { 0.002, 0.002 },
			FrameSizesY = { 0.002, 0.002 },
			States = { { Texture = "common/frame" }, { Texture = "common/frame" }, { Texture = "common/frame" } },
		},
		scroll_up_Icon = { Pos = { -0.002, -0.035, -4 }, Size = { 0.016, 0.03 }, Color = White, States = ArrowStates("up", 3) },
		scroll_down_Icon = { Pos = { -0.002, height + 0.005, -4 }, Size = { 0.016, 0.03 }, Color = White, States = ArrowStates("down", 3) },
	}
end

-- The class pictures by frame, as the unit panel, the map's popups and the support manager number
-- them: 0 a command building (its flag), the ships' frames a hull, the planes' frames a plane, 32 a
-- lost slot (nothing), 33 a plane landing; frame 3 (no class) shows `empty` (clear by default).
function ClassIconStates(empty)
	local planes = { [14] = true, [15] = true, [16] = true, [17] = true, [18] = true, [19] = true, [20] = true }
	local states = {}
	for frame = 0, 33 do
		local texture = "common/boat"
		if frame == 0 then texture = "common/flag"
		elseif frame == 3 then texture = empty or "common/transparent"
		elseif planes[frame] then texture = "common/plane"
		elseif frame == 32 then texture = "common/transparent"
		elseif frame == 33 then texture = "common/order_land" end
		states[frame + 1] = { Texture = texture }
	end
	return states
end

-- A mission's briefing layout (interface/briefings/): in each game mode's group the same variant,
-- the mission's picture with its name and, per objective, its frame (the text only the emphasised
-- objective shows) and its mark on the picture. Objectives are {kind "pri" or "sec", text key,
-- mark x, mark y}, listed primaries first; their frames stand one under another.
function BriefingLayout(picture, title, objectives)
	local text = { Font = DefaultFont, Multiline = true, Color = Grey, DefaultShadow = 0, DefaultText = "" }
	local white = { { Texture = "common/white" } }
	local function Mode()
		local mode = {
			Pos = { 0, 0, 0 },
			Size = { 1, 1 },
			Visible = false,
			BG_01_Group = {
				Pos = { 0.45, 0.14, -5 },
				Size = { 0.48, 0.42 },
				picture_Icon = { Pos = { 0, 0, -5 }, Size = { 0.48, 0.42 }, Color = White,
					States = { { Texture = picture } } },
				title_Text = With(text, { Pos = { 0.02, 0.02, -6 }, Size = { 0.44, 0.05 }, FontScale = 1.4,
					Color = Highlight, DefaultText = title }),
			},
		}
		local numbers = { pri = 0, sec = 0 }
		for i, objective in ipairs(objectives) do
			local kind, key, x, y = objective[1], objective[2], objective[3], objective[4]
			numbers[kind] = numbers[kind] + 1
			local name = numbers[kind] .. "_" .. kind
			mode[name .. "_objective_Group"] = {
				Pos = { 0.08, 0.14 + 0.12 * (i - 1), -5 },
				Size = { 0.34, 0.1 },
				Visible = false,
				frame_Icon = { Pos = { 0, 0, -5 }, Size = { 0.34, 0.1 }, Color = { 0.08, 0.12, 0.22, 0.85 },
					States = white },
				Text = With(text, { Pos = { 0.01, 0.01, -6 }, Size = { 0.32, 0.08 }, Color = White, DefaultText = key }),
			}
			mode[name .. "_Group"] = {
				Pos = { x, y, -7 },
				Size = { 0.03, 0.03 },
				Visible = false,
				mark_Icon = { Pos = { 0, 0, -7 }, Size = { 0.03, 0.03 }, Color = Highlight, States = white },
			}
		end
		return mode
	end
	return {
		Priority = 510,
		RenderOrder = 51,
		Duel_Group = Mode(),
		Escort_Group = Mode(),
		Siege_Group = Mode(),
		Competitive_Group = Mode(),
		Island_Capture_Group = Mode(),
	}
end
