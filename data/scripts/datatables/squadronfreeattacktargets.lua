-- The kinds of unit a squadron picking its own targets prefers, one list per weapon: the first
-- entry is preferred most. Entries sit under the text keys "0" to "23" and name entity types
-- (exact names) or give their numbers.

AttackLists = {
	DepthCharge = {
		["0"] = "SUBMARINE",
	},
	Strike = {
		["0"] = "TORPEDOBOAT",
		["1"] = "DESTROYER",
		["2"] = "CARGO",
		["3"] = "LANDINGSHIP",
		["4"] = "LANDFORT",
		["5"] = "LANDVEHICLE",
		["6"] = "SHIP",
	},
	DiveBomb = {
		["0"] = "MOTHERSHIP",
		["1"] = "BATTLESHIP",
		["2"] = "CRUISER",
		["3"] = "DESTROYER",
		["4"] = "CARGO",
		["5"] = "LANDFORT",
		["6"] = "SHIP",
	},
	LevelBomb = {
		["0"] = "LANDFORT",
		["1"] = "COMMANDBUILDING",
		["2"] = "MOTHERSHIP",
		["3"] = "BATTLESHIP",
		["4"] = "CARGO",
		["5"] = "SHIP",
	},
	TorpedoBomb = {
		["0"] = "BATTLESHIP",
		["1"] = "MOTHERSHIP",
		["2"] = "CRUISER",
		["3"] = "CARGO",
		["4"] = "DESTROYER",
		["5"] = "SHIP",
	},
	NonFighterGun = {
		["0"] = "TORPEDOBOAT",
		["1"] = "LANDVEHICLE",
	},
	FighterGun = {
		["0"] = "TORPEDOBOMBER",
		["1"] = "DIVEBOMBER",
		["2"] = "LEVELBOMBER",
		["3"] = "FIGHTER",
		["4"] = "TORPEDOBOAT",
	},
	Kamikaze = {
		["0"] = "MOTHERSHIP",
		["1"] = "BATTLESHIP",
		["2"] = "CRUISER",
		["3"] = "DESTROYER",
		["4"] = "CARGO",
		["5"] = "SHIP",
	},
}
