-- The libraries screen's text layer: a clip area over the info box that nothing draws into yet.
GuiScreen = {
	Priority = 506,
	RenderOrder = 51,

	homaly_Clipbox = { Pos = { 0.36, 0.64, -3 }, Size = { 0.6, 0.22 } },
}
