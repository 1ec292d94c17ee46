-- The unit library of the front end: five groups of the units and weapons the player can read
-- about, each entry with its class, its picture (below interface/textures/fe/units/, drawn from
-- the class's model by the mkunitpics tool) and three description lines.
UnitLib = {
	{
		GroupName = "FE.unitlib_group_ships",
		{ Name = "units.destroyer", VehicleClass = 3, GUITextureBackGround = "destroyer.dds",
		  Description = { "FE.unitlib_destroyer_d1", "FE.unitlib_destroyer_d2", "FE.unitlib_destroyer_d3" } },
		{ Name = "units.torpedoboat", VehicleClass = 14, GUITextureBackGround = "torpedoboat.dds",
		  Description = { "FE.unitlib_torpedoboat_d1", "FE.unitlib_torpedoboat_d2", "FE.unitlib_torpedoboat_d3" } },
		{ Name = "units.landingship", VehicleClass = 16, GUITextureBackGround = "landingship.dds",
		  Description = { "FE.unitlib_landingship_d1", "FE.unitlib_landingship_d2", "FE.unitlib_landingship_d3" } },
		{ Name = "units.carrier", VehicleClass = 9, GUITextureBackGround = "carrier.dds",
		  Description = { "FE.unitlib_carrier_d1", "FE.unitlib_carrier_d2", "FE.unitlib_carrier_d3" } },
	},
	{
		GroupName = "FE.unitlib_group_submarines",
		{ Name = "units.submarine", VehicleClass = 12, GUITextureBackGround = "submarine.dds",
		  Description = { "FE.unitlib_submarine_d1", "FE.unitlib_submarine_d2", "FE.unitlib_submarine_d3" } },
	},
	{
		GroupName = "FE.unitlib_group_planes",
		{ Name = "units.fighter", VehicleClass = 20, GUITextureBackGround = "fighter.dds",
		  Description = { "FE.unitlib_fighter_d1", "FE.unitlib_fighter_d2", "FE.unitlib_fighter_d3" } },
		{ Name = "units.torpedobomber", VehicleClass = 21, GUITextureBackGround = "torpedobomber.dds",
		  Description = { "FE.unitlib_torpedobomber_d1", "FE.unitlib_torpedobomber_d2", "FE.unitlib_torpedobomber_d3" } },
		{ Name = "units.divebomber", VehicleClass = 22, GUITextureBackGround = "divebomber.dds",
		  Description = { "FE.unitlib_divebomber_d1", "FE.unitlib_divebomber_d2", "FE.unitlib_divebomber_d3" } },
		{ Name = "units.transport", VehicleClass = 23, GUITextureBackGround = "transport.dds",
		  Description = { "FE.unitlib_transport_d1", "FE.unitlib_transport_d2", "FE.unitlib_transport_d3" } },
	},
	{
		GroupName = "FE.unitlib_group_installations",
		{ Name = "units.coastfort", VehicleClass = 31, GUITextureBackGround = "coastfort.dds",
		  Description = { "FE.unitlib_coastfort_d1", "FE.unitlib_coastfort_d2", "FE.unitlib_coastfort_d3" } },
		{ Name = "units.commandbuilding", VehicleClass = 28, GUITextureBackGround = "commandbuilding.dds",
		  Description = { "FE.unitlib_commandbuilding_d1", "FE.unitlib_commandbuilding_d2", "FE.unitlib_commandbuilding_d3" } },
	},
	{
		GroupName = "FE.unitlib_group_vehicles",
		{ Name = "units.armouredcar", VehicleClass = 36, GUITextureBackGround = "armouredcar.dds",
		  Description = { "FE.unitlib_armouredcar_d1", "FE.unitlib_armouredcar_d2", "FE.unitlib_armouredcar_d3" } },
		{ Name = "units.truck", VehicleClass = 35, GUITextureBackGround = "truck.dds",
		  Description = { "FE.unitlib_truck_d1", "FE.unitlib_truck_d2", "FE.unitlib_truck_d3" } },
	},
}
