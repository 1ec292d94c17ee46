-- Tuning shared by every command building. HP, armour and repair are percentages of the class's
-- values per level (Basic, Medium, Advanced, Expert); times are in seconds.
CommandBuildingGlobals = {
	HPBasic = 100,
	HPMedium = 125,
	HPAdvanced = 150,
	HPExpert = 200,
	ArmorBasic = 100,
	ArmorMedium = 110,
	ArmorAdvanced = 125,
	ArmorExpert = 150,
	RepairBasic = 10,
	RepairMedium = 15,
	RepairAdvanced = 20,
	RepairExpert = 25,
	MultiInvincibleTime = 30,
	SingleInvincibleTime = 20,
	GunRepairTime = 60,
}
