-- The strategic AI's parameters: one table per island-capture difficulty and per other
-- multiplayer mode. Weights and accuracies are tuned for the demo's classes (destroyer, carrier,
-- submarine, torpedo boat, fighter, torpedo and dive bombers, transport, forts, command building).

local function UnitWeights(shipMul)
	return {
		MotherShip = 8 * shipMul, BattleShip = 10 * shipMul, CommandBuilding = 6, Landfort = 4,
		Cruiser = 6 * shipMul, Destroyer = 3 * shipMul, Submarine = 3 * shipMul, LandingShip = 2,
		Cargo = 1.5, TBoat = 1, LevelBomber = 1.5, KamikazePlane = 0.8, TorpedoBomber = 1.2,
		DiveBomber = 1.2, Fighter = 1, ReconPlaneSmall = 0.3, ReconPlaneLarge = 0.5,
		OtherShip = 1, OtherPlane = 0.5, Other = 1,
	}
end

local function AttackerVSTarget(randomLow, randomHigh)
	return {
		ValueRandomMul = { randomLow, randomHigh },
		DogfightEquipmentPenalty = 0.6,
		MaxTargetKillRatio = 2,
		DamageCalcTime = 60,
		AttackerReferenceSpeed = 1000,
		DogfightParams = { 20, 2, 4 },
		StrafeParams = { 30, 2, 4 },
		TailGunParams = { 40, 1 },
		DivebombParams = { 40, 2 },
		LevelbombParams = { 50, 4 },
		TorpedoParams = { 60, 2 },
		DCParams = { 30, 3 },
		BigRocketParams = { 40, 2 },
		ShipDistWeight_AriveDist = 5000,
		ShipDistWeight_TravelTime = { 60, 300 },
		ShipDistWeight_WeightMul = { 1, 0.2 },
		PlaneDistWeight_AriveDist = 4000,
		PlaneDistWeight_TravelTime = { 0, 90 },
		PlaneDistWeight_WeightMul = { 1, 0.2 },
	}
end

local SpawnAgainstTargets = {
	TravelTimeValue = { 30, 180 },
	TravelTimeMul = { 1, 0.3 },
}

local BulletTypeAccuracy = {
	MachineGun = { 0.15, 0.3, 0.2, 0.25 },
	Artillery = { 0.02, 0.25, 0.3, 0.4 },
	Bomb = { 0, 0.2, 0.3, 0.4 },
	Torpedo = { 0.35, 0.15 },
	DepthCharge = 0.3,
	Paratroopers = 0.8,
	Kamikaze = { 0, 0.3, 0.4, 0.4 },
	SmallRocket = { 0.1, 0.25, 0.25, 0.3 },
	BigRocket = { 0, 0.2, 0.25, 0.3 },
	Flak = { 0.1, 0, 0, 0 },
}

local function Constants(defendShare)
	return {
		PartyPresence_DistanceMin = 4000,
		PartyPresence_DistanceMax = 10000,
		Capture_ArriveToRangeTime = 30,
		Capture_ActAttackTargetWeightMul = { 100, 1.5 },
		Capture_ActAttackTargetWeightMulDist = { 3000, 4500 },
		Capture_SpawnDelay = { 30, 5 },
		Capture_SpawnDelayTime = 120,
		Defend_ResourcePercent = defendShare,
		ComposeGroup_ReferenceWeight = 10,
	}
end

local SupportValues = {
	SV01 = { "DESTROYER", "SUBMARINE", 0.2 },
	SV02 = { "DESTROYER", "MOTHERSHIP", 0.3 },
	SV03 = { "FIGHTER", "TORPEDOBOMBER", 0.25 },
	SV04 = { "FIGHTER", "DIVEBOMBER", 0.25 },
}

local function ModeTable(randomLow, randomHigh, defendShare, withSupport)
	return {
		UnitWeights = UnitWeights(1),
		AttackerVSTarget = AttackerVSTarget(randomLow, randomHigh),
		SpawnAgainstTargets = SpawnAgainstTargets,
		BulletTypeAccuracy = BulletTypeAccuracy,
		Constants = Constants(defendShare),
		SupportValues = withSupport and SupportValues or nil,
		-- Planes never bother to strafe the command building: its capture needs ships.
		ForcedTargetWeightValues = {
			{ "PLANE", "COMMANDBUILDING", false, 0 },
		},
	}
end

HighLvlAIGlobals = {
	IslandCaptureParams_Rookie = ModeTable(0.6, 1.4, 0.25, true),
	IslandCaptureParams_Regular = ModeTable(0.8, 1.2, 0.35, true),
	IslandCaptureParams_Veteran = ModeTable(0.9, 1.1, 0.45, true),
	DuelParams = ModeTable(0.8, 1.2, 0.35, false),
	EscortParams = ModeTable(0.8, 1.2, 0.35, false),
	SiegeParams = ModeTable(0.8, 1.2, 0.35, false),
	CompetitiveParams = ModeTable(0.8, 1.2, 0.35, false),
}
