-- The minimap in the top right corner: the radar shot turned with the camera, the compass, the
-- player's direction arrow, the holder of the unit icons, the hidden templates and the colour groups
-- whose colours the icons take, and the capture gauge.
local Square = { { Texture = "common/white" } }
local Ring = { { Texture = "common/ring" } }
local Flag = { { Texture = "common/flag" } }
local Item = { Pos = { 0, 0, -1 }, Size = { 0.012, 0.016 }, Color = White, States = Square }

GuiScreen = {
	Priority = 480,
	RenderOrder = 48,

	-- The sea round the radar picture, where the picture has not loaded.
	minimap_back_Icon = {
		Pos = { 0.8, 0.05, 1 },
		Size = { 0.1667, 0.2222 },
		WideScreenAlign = "Right",
		Color = { 0.1, 0.25, 0.3, 0.6 },
		States = { { Texture = "common/circle" } },
	},
	-- The radar picture, turned with the camera about the minimap's centre; the code sets its
	-- picture and the part of it round the player's unit.
	minimap_islandmap_Icon = {
		Pos = { 0.88335, 0.1611, 0 },
		Size = { 0.1667, 0.2222 },
		Pivot = { 0.5, 0.5 },
		WideScreenAlign = "Right",
		Color = { 1, 1, 1, 0.85 },
		Visible = false,
		States = Square,
	},
	-- The radar picture as it shows: a disc of the picture round the player's unit, turned with
	-- the camera (the code gives it the picture's window and the turn). The square picture above
	-- stays hidden under it.
	minimap_islandmap_Section = {
		Pos = { 0.8, 0.05, 0 },
		-- A section's height is read in the frame's width units: this is the round of the others.
		Size = { 0.1667, 0.1667 },
		WideScreenAlign = "Right",
		Color = { 1, 1, 1, 0.9 },
		Value = 1,
		TextureMode = 2,
	},
	-- Turned with the camera about its middle, the minimap's centre.
	minimap_compass_Icon = {
		Pos = { 0.88335, 0.1611, -1 },
		Size = { 0.1667, 0.2222 },
		Pivot = { 0.5, 0.5 },
		WideScreenAlign = "Right",
		Color = { 1, 1, 1, 0.3 },
		States = Ring,
	},
	minimap_dir_Icon = {
		Pos = { 0.8773, 0.1511, -3 },
		Size = { 0.0125, 0.0167 },
		WideScreenAlign = "Right",
		Color = { 1, 1, 0.6, 1 },
		States = Square,
	},
	-- The icons sit relative to the minimap's centre.
	unit_marker_Group = {
		Pos = { 0.8833, 0.1611, 0 },
		Size = { 0, 0 },
		WideScreenAlign = "Right",
	},
	minimap_units_white_Group = {
		Pos = { 0, 0, 0 },
		Size = { 0, 0 },
		Visible = false,

		item_ship_Icon = Item,
		item_plane_Icon = With(Item, { Size = { 0.008, 0.0107 } }),
		item_sub_Icon = With(Item, { Size = { 0.01, 0.0133 } }),
		item_building_Icon = With(Item, { Size = { 0.01, 0.0133 } }),
		item_marker_Icon = With(Item, { Size = { 0.014, 0.0187 }, States = { { Texture = "common/circle" },
			{ Texture = "common/white" }, { Texture = "common/circle" }, { Texture = "common/circle" } } }),
	},
	minimap_units_red_Group = { Pos = { 0, 0, 0 }, Size = { 0, 0 }, Visible = false, Color = { 1, 0.2, 0.15, 1 } },
	minimap_units_blue_Group = { Pos = { 0, 0, 0 }, Size = { 0, 0 }, Visible = false, Color = { 0.3, 0.55, 1, 1 } },
	minimap_units_grey_Group = { Pos = { 0, 0, 0 }, Size = { 0, 0 }, Visible = false, Color = { 0.7, 0.7, 0.7, 1 } },
	minimap_units_yellow_Group = { Pos = { 0, 0, 0 }, Size = { 0, 0 }, Visible = false, Color = { 1, 0.85, 0.3, 1 } },
	minimap_units_silver_Group = { Pos = { 0, 0, 0 }, Size = { 0, 0 }, Visible = false, Color = { 0.8, 0.8, 0.85, 1 } },
	-- Over the minimap, so it moves with it on a wide display: without the alignment it stood left
	-- of the minimap and below its top, a loose square and wedge on the sea.
	capture_icon_Group = {
		Pos = { 0.8, 0.05, -4 },
		Size = { 0.1667, 0.2222 },
		WideScreenAlign = "Right",
		Visible = false,

		-- The building's flag in the minimap's middle, pulsing while the ship can take it.
		icon_big_item_Icon = { Pos = { 0.06, 0.08, -5 }, Size = { 0.04, 0.0533 }, States = Flag },
		-- The flash of a hit on the building: nothing drives it yet, so it stays hidden.
		icon_big_item_hit_Icon = { Pos = { 0.06, 0.08, -6 }, Size = { 0.04, 0.0533 }, States = Flag,
			Visible = false },
		icon_big_Icon = { Pos = { 0.06, 0.08, -4 }, Size = { 0.04, 0.0533 }, States = Ring },
		-- The capture balance round the minimap's rim: the background ring and the two sides' arcs.
		capturebg_Section = { Pos = { 0, 0, -2 }, Size = { 0.1667, 0.1667 }, Texture = "common/circle",
			Color = { 0, 0, 0, 0.5 }, Value = 0, Visible = false },
		bluecapture_Section = { Pos = { 0, 0, -3 }, Size = { 0.1667, 0.1667 }, Texture = "common/circle",
			Color = { 0.3, 0.55, 1, 0.9 }, Value = 0, Visible = false },
		redcapture_Section = { Pos = { 0, 0, -3 }, Size = { 0.1667, 0.1667 }, Texture = "common/circle",
			Color = { 1, 0.2, 0.15, 0.9 }, Value = 0, Visible = false },
	},
}
