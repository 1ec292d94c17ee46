-- The tips pages of the pause menu: on the left the tree of hint categories with their hints (the
-- rows are copies of the two hidden templates) and its slider, on the right the highlighted
-- hint's title and description in a clip with its own slider and arrows.
local Square = { { Texture = "common/white" } }
local RowColors = {
	Normal = { 0.7, 0.72, 0.76, 1 },
	Focus = { 0.72, 0.62, 0.2, 1 },
	Selected = { 1, 0.85, 0.3, 1 },
	Disabled = { 0.36, 0.38, 0.42, 1 },
}
local RowText = {
	Pos = { 0.03, 0, -4 },
	Size = { 0.22, 0.035 },
	Font = DefaultFont,
	Multiline = false,
	Color = Grey,
	MISColors = RowColors,
	DefaultShadow = 0,
	DefaultText = "",
}
-- A new hint's mark at the right end of its row: the screen moves the rows' names left onto the
-- row's start, where a mark would lie over them.
local Mark = {
	Pos = { 0.2, 0, -4 },
	Size = { 0.015, 0.035 },
	Font = DefaultFont,
	Multiline = false,
	Color = Highlight,
	DefaultShadow = 0,
	DefaultText = "!",
	Visible = false,
}

GuiScreen = {
	Priority = 700,
	RenderOrder = 70,

	title_Group = {
		Pos = { 0.05, 0.12, 0 },
		Size = { 0.3, 0.72 },

		title_BG_FrameBox = {
			Pos = { 0, 0, -2 },
			Size = { 0.3, 0.72 },
			Color = { 0.08, 0.12, 0.22, 1 },
			HasTexture = true,
			FrameSizesX = { 0.0167, 0.0167 },
			FrameSizesY = { 0.0222, 0.0222 },
			States = { { Texture = "common/frame" } },
		},
		-- Hidden: the hints' rows stand a little right of it, under their category's name.
		hint_title_Text = With(RowText, { Pos = { 0.065, 0.02, -4 }, Visible = false }),
		parent_Group = {
			Pos = { 0.02, 0.02, -4 },
			Size = { 0.24, 0.04 },
			Visible = false,
			-- Frames: closed, open, open and highlighted.
			-- Left of the category's name, which the screen sets 0.03 left of the row.
			button_Icon = { Pos = { -0.05, 0.008, -4 }, Size = { 0.012, 0.02 }, Color = White,
				States = { { Texture = "common/arrow_right" }, { Texture = "common/arrow_down" },
					{ Texture = "common/arrow_down" } } },
			hint_Text = RowText,
			felkialtojel_Text = Mark,
		},
		child_Group = {
			Pos = { 0.02, 0.02, -4 },
			Size = { 0.24, 0.04 },
			Visible = false,
			hint_Text = RowText,
			felkialtojel_Text = Mark,
		},
		-- The rows' names stand left of the rows (the categories' 0.03, the hints' 0.01): the list
		-- starts far enough in for the arrows and names to lie inside the frame.
		HintTitle_Listbox = {
			Pos = { 0.065, 0.03, -4 },
			Size = { 0.2, 0.66 },
			AutoControl = true,
			LineDistance = 0.0,
			NewHighlightIndex = 9,
		},
		slider_Group = {
			Pos = { 0.275, 0.03, -4 },
			Size = { 0.01, 0.66 },
			back_Icon = { Pos = { 0, 0, -3 }, Size = { 0.01, 0.66 }, Color = { 0.2, 0.25, 0.35, 0.8 }, States = Square },
			slider_FrameBox = {
				Pos = { 0, 0, -4 },
				Size = { 0.01, 0.66 },
				Color = { 0.6, 0.65, 0.75, 1 },
				HasTexture = true,
				FrameSizesX = { 0.002, 0.002 },
				FrameSizesY = { 0.002, 0.002 },
				States = { { Texture = "common/frame" }, { Texture = "common/frame" }, { Texture = "common/frame" } },
			},
		},
	},

	info_Group = {
		Pos = { 0.37, 0.12, 0 },
		Size = { 0.58, 0.72 },

		info_BG_FrameBox = {
			Pos = { 0, 0, -2 },
			Size = { 0.58, 0.72 },
			Color = { 0.08, 0.12, 0.22, 1 },
			HasTexture = true,
			FrameSizesX = { 0.0167, 0.0167 },
			FrameSizesY = { 0.0222, 0.0222 },
			States = { { Texture = "common/frame" } },
		},
		info_Clipbox = {
			Pos = { 0.02, 0.03, -4 },
			Size = { 0.51, 0.66 },
			info_text_group = {
				Pos = { 0, 0, 0 },
				Size = { 0.51, 0.66 },
				title_Text = { Pos = { 0, 0, -5 }, Size = { 0.51, 0.05 }, Font = DefaultFont, FontScale = 1.4,
					Multiline = false, Color = Highlight, DefaultShadow = 0, DefaultText = "" },
				silverline_FrameBox = { Pos = { 0, 0.05, -5 }, Size = { 0.51, 0.003 }, Color = { 0.75, 0.78, 0.82, 1 },
					HasTexture = true, FrameSizesX = { 0, 0 }, FrameSizesY = { 0, 0 }, States = { { Texture = "common/white" } } },
				info_Text = { Pos = { 0, 0.06, -5 }, Size = { 0.51, 0.6 }, Font = DefaultFont, Multiline = true,
					Color = White, DefaultShadow = 0, DefaultText = "" },
			},
		},
		slider_Group = {
			Pos = { 0.55, 0.07, -4 },
			Size = { 0.012, 0.58 },
			back_Icon = { Pos = { 0, 0, -3 }, Size = { 0.012, 0.58 }, Color = { 0.2, 0.25, 0.35, 0.8 }, States = Square },
			slider_FrameBox = {
				Pos = { 0, 0, -4 },
				Size = { 0.012, 0.12 },
				Color = { 0.6, 0.65, 0.75, 1 },
				HasTexture = true,
				FrameSizesX = { 0.002, 0.002 },
				FrameSizesY = { 0.002, 0.002 },
				States = { { Texture = "common/frame" }, { Texture = "common/frame" }, { Texture = "common/frame" } },
			},
		},
		ScrollUp_Icon = { Pos = { 0.548, 0.03, -4 }, Size = { 0.016, 0.03 }, Color = White, States = ArrowStates("up", 3) },
		ScrollDown_Icon = { Pos = { 0.548, 0.66, -4 }, Size = { 0.016, 0.03 }, Color = White,
			States = ArrowStates("down", 3) },
	},
}
