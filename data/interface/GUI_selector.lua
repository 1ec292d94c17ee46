-- The selector's own elements: the active weapon's text above the unit panel and the award notice
-- (medal picture and its name) at the top of the screen.
GuiScreen = {
	Priority = 500,
	RenderOrder = 50,

	Units_Group = {
		Pos = { 0, 0, 0 },
		Size = { 1, 1 },

		ClosedUnitHUD_Group = {
			Pos = { 0, 0, 0 },
			Size = { 1, 1 },

			Medal_Icon = {
				Pos = { 0.46, 0.1, -20 },
				Size = { 0.08, 0.1067 },
				States = { { Texture = "common/white" } },
			},
			Medal_Text = {
				Pos = { 0.25, 0.215, -20 },
				Size = { 0.5, 0.05 },
				Font = DefaultFont,
				Align = "Center",
				Multiline = false,
				Color = Highlight,
				DefaultShadow = 0,
				DefaultText = "",
			},
		},
	},

	WeaponInfo_Text = {
		Pos = { 0.024, 0.805, -20 },
		Size = { 0.36, 0.04 },
		WideScreenAlign = "Left",
		Font = DefaultFont,
		Multiline = false,
		Color = { 0.45, 1, 1, 1 },
		DefaultShadow = 0,
		DefaultText = "",
	},
}
