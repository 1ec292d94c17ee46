-- The second training mission's briefing: the escort (primary) and the fighters over the island
-- (secondary), marked on the island's picture, alike in every game mode.
GuiScreen = BriefingLayout("missions/demo02.dds", "FE.mission_demo02", {
	{ "pri", "demo02.escort", 0.60, 0.47 },
	{ "sec", "demo02.fighters", 0.70, 0.28 },
})
