-- Which soldier type and land-vehicle class of party 0 stand for which of party 1: traffic near a
-- captured command building takes the other party's names.
PartyPairs = {
	Soldiers = {
		Sailor = "Rifleman",
	},
	Vehicles = {
		["units.truck"] = "units.armouredcar",
	},
}
