-- The first training mission's briefing: the escort, the road convoy and the headquarters (primary)
-- and the raider (secondary), marked on the island's picture, alike in every game mode.
GuiScreen = BriefingLayout("missions/demo01.dds", "FE.mission_demo01", {
	{ "pri", "demo01.obj_escort", 0.53, 0.485 },
	{ "pri", "demo01.obj_convoy", 0.73, 0.36 },
	{ "pri", "demo01.obj_hq", 0.565, 0.375 },
	{ "sec", "demo01.obj_raider", 0.73, 0.21 },
})
