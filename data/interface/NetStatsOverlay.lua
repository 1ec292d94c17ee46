-- The network statistics overlay: one line under the frame counter while a match is hosted or
-- joined: the bytes sent and received and the reliable packets each way.
GuiScreen = {
	Priority = 949,
	RenderOrder = 95,

	NetStats_Text = {
		Pos = { 0.02, 0.055, -20 },
		Size = { 0.9, 0.04 },
		WideScreenAlign = "Left",
		Font = DefaultFont,
		Multiline = false,
		Color = { 0.6, 1, 0.6, 1 },
		DefaultShadow = 0,
		DefaultText = "",
	},
}
