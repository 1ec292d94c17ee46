-- The libraries screen: the page groups that the screen clones into its three cards (a picture, an
-- icon over it and the page's own marks), the big arrows beside the cards, the row arrows that the
-- order of battle clones for each of its rows, the background behind the cards and the info box
-- with the scrolled text of the centred entry.
local Square = { { Texture = "common/white" } }
-- Arrows: normal, hovered, pressed, disabled; the row arrows also inactive (a row with nothing to
-- change).
local Arrow = { Pos = { 0, 0, -12 }, Size = { 0.03, 0.06 }, Color = Highlight, States = WhiteStates(4) }
local RowArrow = { Pos = { 0, 0, -10 }, Size = { 0.015, 0.03 }, Color = Highlight, States = WhiteStates(5),
	Visible = false }

-- A card: its picture with the entry's icon over it.
local function Card(extra)
	local card = {
		Pos = { 0.5, 0.2, -6 },
		Size = { 0.3, 0.38 },
		Visible = false,
		pic_BG_Icon = { Pos = { 0, 0, -7 }, Size = { 0.3, 0.3 }, Color = White, States = Square },
		icon_big_BG_Icon = { Pos = { 0.1, 0.31, -8 }, Size = { 0.1, 0.06 }, Color = White, States = Square },
	}
	for key, value in pairs(extra or {}) do card[key] = value end
	return card
end

GuiScreen = {
	Priority = 505,
	RenderOrder = 50,

	background_Group = {
		Pos = { 0.36, 0.16, 0 },
		Size = { 0.6, 0.46 },
		back_Icon = { Pos = { 0, 0, -2 }, Size = { 0.6, 0.46 }, Color = { 0.08, 0.12, 0.22, 0.85 }, States = Square },
	},

	hajnal_Group = {
		Pos = { 0, 0, 0 },
		Size = { 1, 1 },
		-- The cards slide inside the background's rectangle: those beside the centred one stand a
		-- spacing away, past the panel's edges, and show as they slide in.
		cards_Clipbox = {
			Pos = { 0.36, 0.16, 0 },
			Size = { 0.6, 0.46 },
			cards_Group = {
				Pos = { -0.36, -0.16, 0 },
				Size = { 1, 1 },
				units_Group = Card(),
				powerups_Group = Card(),
				movies_Group = Card({
					pic_Hide_Icon = { Pos = { 0, 0, -9 }, Size = { 0.3, 0.3 }, Color = { 0, 0, 0, 0.8 }, States = Square,
						Visible = false },
				}),
				-- An award's card: its medal large on a plain card (the entry's picture, a white
				-- texture for every award, stays hidden) with the lock over its corner.
				achievment_Group = Card({
					card_Icon = { Pos = { 0, 0, -7 }, Size = { 0.3, 0.3 }, Color = { 0.16, 0.22, 0.36, 1 }, States = Square },
					pic_BG_Icon = { Pos = { 0, 0, -7 }, Size = { 0.3, 0.3 }, Color = White, States = Square, Visible = false },
					icon_big_BG_Icon = { Pos = { 0.09, 0.05, -8 }, Size = { 0.12, 0.2 }, Color = White, States = Square },
					lock_Icon = { Pos = { 0.24, 0.02, -9 }, Size = { 0.04, 0.05 }, Color = Grey, States = { { Texture = "common/lock" } },
						Visible = false },
				}),
				tutorial_Group = Card({
					-- The lesson's preview plays over the middle of its chart picture.
					video_Movie = { Pos = { 0, 0.065, -8 }, Size = { 0.3, 0.17 }, Visible = false },
				}),
				noseart_Group = Card({
					keret_Framebox = {
						Pos = { 0.1, 0.31, -9 },
						Size = { 0.1, 0.06 },
						Color = Highlight,
						HasTexture = true,
						FrameSizesX = { 0.004, 0.004 },
						FrameSizesY = { 0.004, 0.004 },
						States = { { Texture = "common/frame" }, { Texture = "common/frame" }, { Texture = "common/frame" } },
						Visible = false,
					},
				}),
			},
		},
		left_big_Icon = With(Arrow, { Pos = { 0.38, 0.34, -12 }, States = ArrowStates("left", 4) }),
		right_big_Icon = With(Arrow, { Pos = { 0.93, 0.34, -12 }, States = ArrowStates("right", 4) }),
		arrow_left_Icon = With(RowArrow, { States = ArrowStates("left", 5) }),
		arrow_right_Icon = With(RowArrow, { States = ArrowStates("right", 5) }),
	},

	INFO_box_Group = {
		Pos = { 0.36, 0.64, 0 },
		Size = { 0.6, 0.22 },
		info_Icon = { Pos = { 0, 0, -2 }, Size = { 0.6, 0.22 }, Color = { 0.08, 0.12, 0.22, 0.85 }, States = Square },
		test_Clipbox = {
			Pos = { 0.02, 0.02, -4 },
			Size = { 0.54, 0.18 },
			textbox_Group = {
				Pos = { 0, 0, 0 },
				Size = { 0.54, 0.18 },
				content_main_Text = { Pos = { 0, 0, -5 }, Size = { 0.54, 0.18 }, Font = DefaultFont, Multiline = true,
					Color = White, DefaultShadow = 0, DefaultText = "" },
			},
		},
		arrow_top_scroll_Icon = { Pos = { 0.572, 0.01, -4 }, Size = { 0.016, 0.03 }, Color = White, States = ArrowStates("up", 3) },
		arrow_botton_scroll_Icon = { Pos = { 0.572, 0.18, -4 }, Size = { 0.016, 0.03 }, Color = White, States = ArrowStates("down", 3) },
		textx_scroll_Framebox = {
			Pos = { 0.574, 0.045, -4 },
			Size = { 0.012, 0.04 },
			Color = { 0.6, 0.65, 0.75, 1 },
			HasTexture = true,
			FrameSizesX = { 0.002, 0.002 },
			FrameSizesY = { 0.002, 0.002 },
			States = { { Texture = "common/frame" }, { Texture = "common/frame" }, { Texture = "common/frame" } },
		},
	},
}
