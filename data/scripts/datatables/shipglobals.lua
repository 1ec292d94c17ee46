-- The tuning values common to every ship. Angles in degrees, percentages as percent, times in
-- seconds, lengths in metres. Pairs are { value, value }; the depth blocks name the avoid-zone
-- depth classes of each ship kind.
ShipGlobals = {
	ShipAvoidance = {
		CollectTimer = { 1, 2 },
		CollectDist = 1500,
		CollectHitTime = 20,
		NearbyShip_GoAwaySpdAdd = 3,
		RightOfWayValues = {
			{ "MOTHERSHIP", 5 },
			{ "BATTLESHIP", 4 },
			{ "CRUISER", 3 },
			{ "DESTROYER", 2 },
			{ "SHIP", 1 },
		},
	},
	TorpedoAvoidance = { CollectTimer = { 0.5, 1 } },
	LandAvoidance = {
		CheckMovePosZoneTime = { 1, 2 },
		CheckShipPosZoneTime = { 1, 2 },
		CheckTravelZoneTime = { 2, 4 },
		CollectTimer = { 1, 2 },
	},
	AvoidanceCheat = { TurnSpdLimit = 5, TurnSpdMul = 0.6, StopSpdMul = 2 },
	Retreat = { ExitDist = 500, ExitTime = 30, WarningRepeatTime = 10 },
	WeaponHitAccuracy = {
		Artillery = {
			TargetReferenceSizes = { 50, 200 },
			Accuracy_10percent_Range = { 0.9, 0.95 }, Accuracy_20percent_Range = { 0.8, 0.9 },
			Accuracy_30percent_Range = { 0.7, 0.85 }, Accuracy_40percent_Range = { 0.6, 0.8 },
			Accuracy_50percent_Range = { 0.5, 0.7 }, Accuracy_60percent_Range = { 0.4, 0.6 },
			Accuracy_70percent_Range = { 0.3, 0.5 }, Accuracy_80percent_Range = { 0.2, 0.4 },
			Accuracy_90percent_Range = { 0.15, 0.3 }, Accuracy_100percent_Range = { 0.1, 0.2 },
		},
		AA = {
			TargetReferenceSizes = { 10, 40 },
			Accuracy_10percent_Range = { 0.5, 0.7 }, Accuracy_20percent_Range = { 0.45, 0.65 },
			Accuracy_30percent_Range = { 0.4, 0.6 }, Accuracy_40percent_Range = { 0.35, 0.55 },
			Accuracy_50percent_Range = { 0.3, 0.5 }, Accuracy_60percent_Range = { 0.25, 0.45 },
			Accuracy_70percent_Range = { 0.2, 0.4 }, Accuracy_80percent_Range = { 0.15, 0.35 },
			Accuracy_90percent_Range = { 0.1, 0.3 }, Accuracy_100percent_Range = { 0.05, 0.25 },
		},
		Torpedo = {
			TargetReferenceSizes = { 50, 200 },
			Accuracy_10percent_Range = { 0.8, 0.9 }, Accuracy_20percent_Range = { 0.75, 0.85 },
			Accuracy_30percent_Range = { 0.7, 0.8 }, Accuracy_40percent_Range = { 0.6, 0.75 },
			Accuracy_50percent_Range = { 0.5, 0.7 }, Accuracy_60percent_Range = { 0.4, 0.6 },
			Accuracy_70percent_Range = { 0.3, 0.5 }, Accuracy_80percent_Range = { 0.25, 0.4 },
			Accuracy_90percent_Range = { 0.2, 0.3 }, Accuracy_100percent_Range = { 0.1, 0.2 },
		},
		DepthCharge = {
			TargetReferenceSizes = { 30, 80 },
			Accuracy_10percent_Range = { 0.6, 0.7 }, Accuracy_20percent_Range = { 0.55, 0.65 },
			Accuracy_30percent_Range = { 0.5, 0.6 }, Accuracy_40percent_Range = { 0.45, 0.55 },
			Accuracy_50percent_Range = { 0.4, 0.5 }, Accuracy_60percent_Range = { 0.35, 0.45 },
			Accuracy_70percent_Range = { 0.3, 0.4 }, Accuracy_80percent_Range = { 0.25, 0.35 },
			Accuracy_90percent_Range = { 0.2, 0.3 }, Accuracy_100percent_Range = { 0.15, 0.25 },
		},
	},
	AttackMoveDirector = {},
	Navigator = {
		AutoThrust = {
			SteerValueMin_Slow = 0.2, SteerValueMax_Slow = 1, HdgDiffValueMin_Slow = 10, HdgDiffValueMax_Slow = 90,
			ThrustMin_Slow = 0.3,
			SteerValueMin_Fast = 0.1, SteerValueMax_Fast = 0.8, HdgDiffValueMin_Fast = 5, HdgDiffValueMax_Fast = 60,
			ThrustMin_Fast = 0.5, HdgDiffDangerMul = 1.5,
		},
		TurnMultipliers = {
			TurnMultiplierMinSpeed = { 0, 1.5 },
			TurnMultiplierMedSpeed = { 0.5, 1.2 },
			TurnMultiplierMaxSpeed = { 1, 1 },
		},
		IslandAttackTurnCircleMultiplier = 2,
		FlockPredictTime = 2, FlockSeparationStrength = 1, FlockFollowStrength = 1, FlockSeparationMinDistMult = 1,
		FlockSeparationMaxDistMult = 2, FlockMoveTreshold = 5, FlockThrustTreshold = 0.1, FlockBackSteerSpeed = 1,
		FlockVectorMultiplier = 1, FlockLeaderMaxHdg = 30, FlockLeaderMaxSideMove = 50,
	},
	Sinking = { SectionNum = 4, StartAngularVelocity = 30 },
	Debris = { SplashSpeed = { 5, 20 }, SplashFXID = { 9, 52 } },
	-- Planks, crates and boats left floating where a hull went down: so many a metre of its length.
	-- Off until the copies the debris manager keeps are released with it.
	DebrisStruct = { DebrisEnabled = true, DebrisNumPerMeter = 0.3 },
	PlayerArtilleryThrow = {
		AfterShot_FireTime = 3, AfterShot_WaitTime = 3,
		ThrowIncrementTime_HasTarget = 12, ThrowIncrementTime_NoTarget = 8, ThrowDecrementTime = 10,
	},
	-- The shock of a hit while the player aims: blur and zoom added by the hit's class (heavy,
	-- medium, light), the blur's spring and the zoom's decay; an anti-aircraft role pulls the zoom
	-- back every frame.
	PipeSightParams = {
		pipesight_enabled = true,
		blur_heavy_add = 0.6, blur_medium_add = 0.4, blur_light_add = 0.15, blur_aa_add = 0.1,
		blur_spring = 40, blur_drag = 6, blur_rate = 0.5,
		zoom_heavy_add = 0.3, zoom_medium_add = 0.2, zoom_light_add = 0.05, zoom_aa_add = 0.02,
		zoom_spring = 3, zoom_drag = 0.9, zoom_rate = 0.4,
	},
	-- The periscope's depth of field: sharp at Dist, blurred from Range1 nearer and Range2 farther.
	DOFParams = { Dist = 300, Range1 = 150, Range2 = 1500, MinAmount = 0, MaxAmount = 0.6 },
	ColliDolgok = { ColliDamageMultiplier = 0.5, CollisionEffect = "ShipCollision" },
	WaterTickDamage = 2,
	FireTickDamage = 3,
	BodyRepairTickPercentage = 0.2,
	GunRepairTickPercentage = 2,
	FailureChance = 5,
	FailureDamageThreshold = 100,
	Failures = {
		{ FailureName = "SteeringJam", SectionName = "steering", FailureDuration = 20 },
		{ FailureName = "EngineJam", SectionName = "engineroom", FailureDuration = 25 },
		{ FailureName = "Fire", SectionName = "magazine", FireFailure = true },
		{ FailureName = "Explosion", SectionName = "fueltank", FailureDuration = 5 },
	},
	VizbeomlesDolgok = {
		KillDepth = -40,
		PTBoatLeakSize = 2,
		SinkEffect = "ShipSink",
		WaterSectionNum = 6,
		MaxLeakPercent = 0.01,
		EnnyiVizEsKeszPercent = 0.8,
		DologSzorzo = 4,
	},
	Formacio = {
		HeadingMul = 1, HeadingPower = 1, ThrustMul = 1, FollowerSpeedMul = 1.2, FollowerMaxDist = 1000,
		FormationShipDist = 150, UpdateInterval = 1, FormationMaxCount = 8, PlayerFollowerMaxDist = 2000,
	},
	ShipCamera = { ZoomOffset = 0.4, LengthMult = 1.5, MinCameraAngle = -89, MaxCameraAngle = 89, FollowCamDelay = 0.3 },
	Repair = {
		RepairTeamCount = 3, RepairTeamBonus = 1.5, RepairTeamPenalty = 0.5, RepairScriptInterval = 1,
		RepairStepValue = 1, RepairUnderwaterModifier = 0.5,
		RepairCrewLevelMultipliers = { 0.5, 0.75, 1, 1.25, 1.5, 2 },
		RepairZoneMultiplier = 2, TorpedoRestockTime = 30,
	},
	-- How fast the engine sound follows the engine order (fraction of the order a second): a torpedo
	-- boat's engines spin up quickly, a submarine's electric motors slowly.
	Sounds = {
		Ship = { EngineSoundSmoothRate = 0.2 },
		TBoat = { EngineSoundSmoothRate = 0.4 },
		Submarine = { EngineSoundSmoothRate = 0.15 },
		ShipDeadMeatSoundTimeMin = 3, ShipDeadMeatSoundTimeMax = 6,
	},
	Submarine = {
		SubmarineTorpedoRange = 3000, SubmarinePeriscopeLevel = 8, SubmarineMediumLevel = 20, SubmarineDeepLevel = 40,
		SubmarineDepthDamage = 5, SubmarineDamageDepth = 60, SubmarineDepthSpeedMul = 0.7,
		SubmarineAirWarningLimit = 0.3, SubmarineAirNeedLimit = 0.1, SubmarineAirEnoughLimit = 0.9,
		PeriscopeRepairTime = 30,
	},
	SubAttack = { MaxTorpedoRange = 2500, TooCloseDist = 500, FarEnoughDist = 1500, SubmarineLostTime = 30 },
	TorpedoHit = { LifeTime = 1.2, Upthrust = 2000000, UpDist = 1.5, MassRatio = 150 },
	MotherShip = { ElevatorSpeed = 2, ElevatorDepth = 6 },
	Physics = {
		WreckChance = 0.3,
		-- Linear (L) and quadratic (N) water drag: down (none), up (Fel), sideways (Oldalra) and
		-- forward (Elore). The vertical drag damps the heave, roll and pitch of a hull.
		Ship = {
			KozegellenallasiEgyutthatoL = 1, KozegellenallasiEgyutthatoN = 0.05,
			KozegellenallasiEgyutthatoLFel = 1, KozegellenallasiEgyutthatoNFel = 0.05,
			KozegellenallasiEgyutthatoLOldalra = 0.05, KozegellenallasiEgyutthatoNOldalra = 0.01,
			KozegellenallasiEgyutthatoLElore = 0.0025, KozegellenallasiEgyutthatoNElore = 0.01,
			NyomatekSzorzo = { 1, 1, 1 }, Kitevo = 1, Gravitacio = 10, Friction = 1,
		},
		TBoat = {
			KozegellenallasiEgyutthatoL = 1, KozegellenallasiEgyutthatoLFel = 1,
			KozegellenallasiEgyutthatoLOldalra = 0.05, Kitevo = 2,
		},
		Submarine = {
			KozegellenallasiEgyutthatoL = 1, KozegellenallasiEgyutthatoLFel = 1,
			KozegellenallasiEgyutthatoLOldalra = 0.05, Kitevo = 1,
		},
	},
	Fire = { FireDamagePerFireTick = 1 },
	AAGunnerErrorModifier = { VersusPlayer = 1.4, VersusAI = 2, CalcTargetPosTimeAddFix = 0, CalcTargetPosTimeAddMul = 0 },
	AvoidZoneDepthsSingle = {
		MotherShip = { 1, 2 }, Destroyer = { 1, 1 }, TBoat = { 0, 0 }, SmallLandingShip = { 0, 0 },
		LargeLandingShip = { 1, 1 }, BattleShip = { 1, 2 }, CargoShip = { 1, 1 }, LightCruiser = { 1, 1 },
		HeavyCruiser = { 1, 2 }, MiniSub = { 0, 0, 1, 2, 3 }, Submarine = { 1, 1, 2, 3, 4 },
	},
	AvoidZoneDepthsMulti = {
		MotherShip = { 1, 2 }, Destroyer = { 1, 1 }, TBoat = { 0, 0 }, SmallLandingShip = { 0, 0 },
		LargeLandingShip = { 1, 1 }, BattleShip = { 1, 2 }, CargoShip = { 1, 1 }, LightCruiser = { 1, 1 },
		HeavyCruiser = { 1, 2 }, MiniSub = { 0, 0, 1, 2, 3 }, Submarine = { 1, 1, 2, 3, 4 },
	},
	SubTorpedoDelay = 1.5,
	ShipTorpedoDelay = 1,
}
