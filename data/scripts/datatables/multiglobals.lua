-- The multiplayer tuning of the demo data. One latency level: a connection never climbs to a
-- slower one, drops nothing on purpose and sends its units' states at the full rate.
LatencyLevel = {
	{ Latency_Min = 0, Latency_Max = 1000, Packet_Drop = 0, Sync_Send_Weight = 1.0 },
}

-- The lobby settings' value lists by setting id and value index. The game mode (setting 2) is
-- keyed by the mode number: 0 to 3 island capture (by its size), 4 duel, 5 escort, 6 siege,
-- 7 competitive; each value's label key names it in the lists and the browser's mode column.
MultiLobbySettings = {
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
}

-- The connection bars: a host's upload rate (bits per second) lights bar n from level n on. A
-- host of the local network reports 8,192,000 and lights all five.
BandwithLevels = { 64000, 256000, 1000000, 4000000, 8192000 }
-- The same bars in the lobby's player rows, by the player's link quality.
PingLevelsForLobby = { 1, 2, 3, 4, 5 }

-- A host counts as often dropping out once it played more than DropRatePlayedMinimum matches and
-- left more than HighDropRatePercent of them.
DropRateSettings = { DropRatePlayedMinimum = 10, HighDropRatePercent = 0.1 }
