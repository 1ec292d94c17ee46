-- The single-player campaigns of the front end's mission tree and their missions in order. A
-- campaign is one of those the load test knows ("training", "usa", "japan"); a campaign without
-- missions is not listed. Each mission: its name (the game's and the profile's name of it), the
-- text keys of its name, description and loading text, its picture (a texture file), its scene,
-- the rewards screen's debriefing: its text key and its voice file, the indices of the naval
-- academy's tutorials that go with it, and, for a mission with a briefing, its date and its sides'
-- tables ("allied", "japanese": the briefing layout in interface/briefings/, the objectives' text
-- keys and the order of battle's lists: the force's class ids and counts, the changeable classes,
-- and the unlockable classes as pairs of a class id and its unlock names, with their counts and
-- hint keys).
MissionTree = {
	{
		name = "training",
		text = "FE.campaign_training",
		missions = {
			{
				name = "demo01",
				nameKey = "FE.mission_demo01",
				description = "FE.mission_demo01_desc",
				loadingText = "FE.mission_demo01_loading",
				picture = "interface/textures/missions/demo01.dds",
				sceneFile = "universe/scenes/demo01.scn",
				debriefingText = "FE.mission_demo01_debriefing", debriefingVoice = "demo01_debriefing.fsb",
				date = { 4, 6, 1942 },
				-- The naval academy's lessons for it: the helm, gunnery and orders.
				tutorials = { 3, 4, 8 },
				allied = {
					briefingGuiLayer = "demo01",
					primaryObjectives = { "demo01.obj_escort", "demo01.obj_convoy", "demo01.obj_hq" },
					secondaryObjectives = { "demo01.obj_raider" },
					-- The order of battle: the escort destroyer (changeable), the submarine, the
					-- landing ship and the carrier; the torpedo boat comes along once demo01 is won.
					allunitsid = { "3", "12", "16", "9" },
					allunitsnum = { "1", "1", "1", "1" },
					changeables = { "3" },
					allunitslockid = { "14", "demo01" },
					allunitslocknum = { "1" },
					allunitslockhint = { "FE.oob_hint_torpedoboat" },
				},
				japanese = {
					briefingGuiLayer = "demo01",
					primaryObjectives = { "demo01.obj_escort", "demo01.obj_convoy", "demo01.obj_hq" },
					secondaryObjectives = { "demo01.obj_raider" },
				},
			},
			{
				name = "demo02",
				nameKey = "FE.mission_demo02",
				description = "FE.mission_demo02_desc",
				loadingText = "FE.mission_demo02_loading",
				picture = "interface/textures/missions/demo02.dds",
				sceneFile = "universe/scenes/demo02.scn",
				debriefingText = "FE.mission_demo02_debriefing", debriefingVoice = "demo02_debriefing.fsb",
				date = { 5, 6, 1942 },
				-- The order of battle: the escort destroyer alone, as it is.
				allied = {
					briefingGuiLayer = "demo02",
					primaryObjectives = { "demo02.escort" },
					secondaryObjectives = { "demo02.fighters" },
					allunitsid = { "3" },
					allunitsnum = { "1" },
				},
			},
		},
	},
	{ name = "usa", text = "FE.campaign_usa", missions = {} },
	{ name = "japan", text = "FE.campaign_japan", missions = {} },
}

-- The multiplayer maps, in the order a hosted session lists them as scenes: the demo island, and a
-- second record over the same scene that plays its eastern half (its own id, corners and
-- availability: no payload reload, no competitive). The ids are the scenes' numeric ids; the lobby
-- settings of "MultiGlobals" number the maps 1 and 2 in this order.
multiMissionInfos = {
	{
		id = "1001",
		name = "mp.map_demo01",
		description = "mp.map_demo01_desc",
		sceneFile = "universe/scenes/demo01.scn",
		MultiPlayMapSizes = {
			IslandCapture1v1_nw = { -4000, 0, 4000 }, IslandCapture1v1_se = { 4000, 0, -4000 },
			Duel_nw = { -2000, 0, 2000 }, Duel_se = { 2000, 0, -2000 },
		},
		-- The lobby's unit choice: the American side may take the destroyer, the Japanese side the
		-- submarine, in a duel and in island capture 1v1.
		sides = {
			{ multiunitsidDuel = { "3" }, multiunitsidIC1v1 = { "3" }, hints = { "mp.hint_demo01_us" } },
			{ multiunitsidDuel = { "12" }, multiunitsidIC1v1 = { "12" }, hints = { "mp.hint_demo01_jp" } },
		},
	},
	{
		id = "1002",
		name = "mp.map_demo01_east",
		description = "mp.map_demo01_east_desc",
		sceneFile = "universe/scenes/demo01.scn",
		MultiPlayMapSizes = {
			IslandCapture1v1_nw = { 0, 0, 4000 }, IslandCapture1v1_se = { 8000, 0, -4000 },
			Duel_nw = { 1000, 0, 1000 }, Duel_se = { 5000, 0, -1000 },
		},
		UniqueMultiSettings = {
			[2] = { [0] = true, [1] = true, [2] = true, [3] = true, [4] = true, [5] = true, [6] = true, [7] = false },
			[12] = { [0] = false, [1] = true },
		},
		sides = {
			{ multiunitsidDuel = { "3" }, hints = { "mp.hint_demo01_us" } },
			{ multiunitsidDuel = { "12" }, hints = { "mp.hint_demo01_jp" } },
		},
	},
}
