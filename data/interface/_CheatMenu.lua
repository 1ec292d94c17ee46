-- The developer cheat menu: it has no entries, and nothing of it is drawn.
GuiScreen = {
	Priority = 990,
	RenderOrder = 99,
}
