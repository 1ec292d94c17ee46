-- The multiplayer tuning of the demo data. One latency level: a connection never climbs to a
-- slower one, drops nothing on purpose and sends its units' states at the full rate.
LatencyLevel = {
	{ Latency_Min = 0, Latency_Max = 1000, Packet_Drop = 0, Sync_Send_Weight = 1.0 },
}

-- The lobby settings' value lists by setting id (0 PlayerCount ... 13 Weather) and value index.
-- A value is a label key with its description key, or a number with its description key; "Default"
-- marks a setting's default and "MenuDIS" a value the menus do not offer. The game mode (setting 2)
-- is keyed by the mode number: 0 to 3 island capture (by its size), 4 duel, 5 escort, 6 siege,
-- 7 competitive; each value's label key names it in the lists and the browser's mode column. The map
-- (setting 1) is keyed by the map's numeric id; its number counts the maps in the order of the
-- mission tree's "multiMissionInfos" (their radar shots follow in that order).
local function Switch(description)
	return {
		[0] = { ["globals.yes"] = description, Default = true },
		[1] = { ["globals.no"] = description },
	}
end
MultiLobbySettings = {
	[1] = {
		[1001] = { [1] = "mp.map_demo01", Default = true },
		[1002] = { [2] = "mp.map_demo01_east" },
	},
	[2] = {
		[0] = { ["globals.gamemode_islandcapture"] = "FE.multi_mode_islandcapture_desc", Default = true },
		[1] = { ["globals.gamemode_islandcapture"] = "FE.multi_mode_islandcapture_desc" },
		[2] = { ["globals.gamemode_islandcapture"] = "FE.multi_mode_islandcapture_desc" },
		[3] = { ["globals.gamemode_islandcapture"] = "FE.multi_mode_islandcapture_desc" },
		[4] = { ["globals.gamemode_duel"] = "FE.multi_mode_duel_desc" },
		[5] = { ["globals.gamemode_escort"] = "FE.multi_mode_escort_desc" },
		[6] = { ["globals.gamemode_siege"] = "FE.multi_mode_siege_desc" },
		[7] = { ["globals.gamemode_competitive"] = "FE.multi_mode_competitive_desc" },
	},
	[3] = {
		[0] = { ["FE.multi_mapsize_1v1"] = "FE.multi_mapsize_desc", Default = true },
		[1] = { ["FE.multi_mapsize_2v2"] = "FE.multi_mapsize_desc" },
		[2] = { ["FE.multi_mapsize_3v3"] = "FE.multi_mapsize_desc" },
		[3] = { ["FE.multi_mapsize_4v4"] = "FE.multi_mapsize_desc" },
	},
	[4] = {
		[0] = { ["FE.multi_unit_destroyer"] = "FE.multi_unitclass_desc", Default = true },
		[1] = { ["FE.multi_unit_lightcruiser"] = "FE.multi_unitclass_desc" },
		[2] = { ["FE.multi_unit_heavycruiser"] = "FE.multi_unitclass_desc" },
		[3] = { ["FE.multi_unit_battleship"] = "FE.multi_unitclass_desc" },
		[4] = { ["FE.multi_unit_torpedoboat"] = "FE.multi_unitclass_desc" },
		[5] = { ["FE.multi_unit_submarine"] = "FE.multi_unitclass_desc" },
		[6] = { ["FE.multi_unit_fighter"] = "FE.multi_unitclass_desc" },
	},
	-- The command points run from the most down.
	[5] = {
		[0] = { [4000] = "FE.multi_commandpointlimit_desc" },
		[1] = { [2000] = "FE.multi_commandpointlimit_desc", Default = true },
		[2] = { [1000] = "FE.multi_commandpointlimit_desc" },
	},
	-- The time limits in minutes; one minute lets a short match of the demo play to its end.
	[6] = {
		[0] = { [1] = "FE.multi_timelimit_desc" },
		[1] = { [10] = "FE.multi_timelimit_desc" },
		[2] = { [20] = "FE.multi_timelimit_desc", Default = true },
		[3] = { [30] = "FE.multi_timelimit_desc" },
	},
	[7] = {
		[0] = { [1] = "FE.multi_timelimit_desc" },
		[1] = { [20] = "FE.multi_timelimit_desc" },
		[2] = { [30] = "FE.multi_timelimit_desc", Default = true },
		[3] = { [45] = "FE.multi_timelimit_desc" },
	},
	[8] = {
		[0] = { [500] = "FE.multi_victorypointlimit_desc" },
		[1] = { [1000] = "FE.multi_victorypointlimit_desc", Default = true },
		[2] = { [2000] = "FE.multi_victorypointlimit_desc" },
	},
	[9] = {
		[0] = { [1] = "FE.multi_roundlimit_desc" },
		[1] = { [3] = "FE.multi_roundlimit_desc", Default = true },
		[2] = { [5] = "FE.multi_roundlimit_desc" },
	},
	[10] = Switch("FE.multi_navalsupplies_desc"),
	[11] = Switch("FE.multi_tacticalmap_desc"),
	[12] = Switch("FE.multi_reloadpayload_desc"),
}

-- The connection bars: a host's upload rate (bits per second) lights bar n from level n on. A
-- host of the local network reports 8,192,000 and lights all five.
BandwithLevels = { 64000, 256000, 1000000, 4000000, 8192000 }
-- The same bars in the lobby's player rows, by the player's link quality.
PingLevelsForLobby = { 1, 2, 3, 4, 5 }

-- A host counts as often dropping out once it played more than DropRatePlayedMinimum matches and
-- left more than HighDropRatePercent of them.
DropRateSettings = { DropRatePlayedMinimum = 10, HighDropRatePercent = 0.1 }
