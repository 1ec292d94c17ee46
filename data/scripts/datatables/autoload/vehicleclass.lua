-- The unit classes of the demo, by class index. Angles are radians; platforms are numbered from
-- 0, equipments, flags and film camera positions from 1.
VehicleClass = {
	[3] = {
		Name = "units.destroyer",
		Type = "Destroyer",
		-- American (any race above 0 but 1 and 4): the unlocks and the lobby's unit choice list
		-- only classes of a race above 0.
		Race = 2,
		Mesh = "units/destroyer/destroyer.mmod",
		-- The 3-D unit view's camera distance: the whole ship between the libraries' arrows.
		UnitlibViewDistance = 175,
		-- The enemy's paint (a scene's "CamoColor = I 2"): dazzle-painted plating and a steel deck
		-- in place of the own side's haze grey and planking. Index 1 is the support's reinforcements'.
		Camos = {
			[2] = {
				TextureRemaps = {
					{ "models/textures/hull_own.dds", "models/textures/hull_enemy.dds" },
					{ "models/textures/steel_own.dds", "models/textures/steel_enemy.dds" },
					{ "models/textures/deck.dds", "models/textures/steeldeck.dds" },
				},
				GunColor = { 0.3, 0.32, 0.33, 1 },
			},
		},
		-- Listed in the unit library from the start.
		Unlock = true,
		HP = 1200,
		Armour = 10,
		-- The sailors on deck, by the model's "emberke" frames.
		Emberkek = { [1] = "Sailor", [2] = "Sailor" },
		-- Deck hands running along the model's deck path 1, stern to bow, and a sailor at each of
		-- its three idle places; both show while the camera is near.
		Traffic = {
			{ pathID = 1, startPt = 0, endPt = 1, columns = 2, columnGap = 1.2, rowGap = 12, speed = 2,
			  templates = { Sailor = 1 }, anims = { run = 1 } },
		},
		Idle = {
			{ templates = { Sailor = 1 }, anims = { idle = 1 } },
			{ templates = { Sailor = 1 }, anims = { idle = 1 } },
			{ templates = { Sailor = 1 }, anims = { idle = 1 } },
		},
		-- Decimal text keys: threshold, fake-explosion point, ambient item, effect id. Below 40% and
		-- 15% of its hit points the hull throws a burst of debris ("ShipExplosion" 0, then 1).
		FakeExplosionEffects = {
			["0"] = { 0.75, 0, -1, 0 },
			["1"] = { 0.4, 1, 0, 0 },
			["2"] = { 0.15, 2, 1, 0 },
		},
		SMIcon = "interface/textures/gui/units/destroyer.tga",
		Width = 10.5, Length = 106, Height = 9, TotalHeight = 24, Mass = 2100000,
		Cost = 450,
		-- The explosions on the dying hull and where a section blows apart.
		DeathEfx = 150,
		-- Each damage level passed throws a burst of superstructure ("ShipExplosion" 0, then 1).
		ExplosionTypes = { 0, 1 },
		-- The wake drawn behind the stern.
		WaveStern = 170,
		-- Engine at the stern, sonar amidships, bow wave at the bow, propellers at the stern.
		SoundEfx = { EngineSoundEfx = 160, HajoCsavarEfx = 161, OrrHullamEfx = 162, SonarPing = 163 },
		-- Handling: turn rate (radians per second) and how fast it builds up, speeds in m/s.
		MaxRotAngle = 0.08, MaxRotAngleChangeRatio = 0.04, MaxSpeed = 16, MaxAccel = 0.8, Retardation = 1.5,
		RotorSpd = 15, RotorSpdTurnDiff = 4,
		Hull = { WaterLineRatio = 0.5, Segments = 10 },
		-- Where hits strike failures, and the break-off sections of the model (kind "fizika").
		Damage = {
			Sections = {
				{ MshCategory = "engineroom", Index = 0, FailureChance = 25, FailureDamageThreshold = 200 },
				{ MshCategory = "steering", Index = 0 },
				{ MshCategory = "magazine", Index = 0, FailureChance = 3, FailureDamageThreshold = 300 },
				{ MshCategory = "fueltank", Index = 0 },
				{ MshCategory = "fizika", Index = 0 },
			},
		},
		ReconModifier = 1.2,
		ReconClass = 1,
		Platforms = {
			[0] = {
				Name = "Forward gun", MainPlatform = true, Gun = { 40 },
				Windows = {
					{ MinHorzAngle = -2.4, MaxHorzAngle = 2.4, MinVertAngle = -0.1, MaxVertAngle = 0.7 },
				},
				RestAngles = { 0, 0 },
			},
			[1] = {
				Name = "Aft gun", Gun = { 40 }, DirectorFollowPlatforms = { 0 },
				Windows = {
					{ MinHorzAngle = 0.75, MaxHorzAngle = -0.75, MinVertAngle = -0.1, MaxVertAngle = 0.7 },
					{ MinHorzAngle = -0.75, MaxHorzAngle = 0.75, MinVertAngle = -0.1, MaxVertAngle = 0.7, Nofire = true },
				},
				RestAngles = { 3.1415 },
			},
			-- The depth charges go over the stern only.
			[2] = {
				Name = "Stern depth charges", Gun = { 65 },
				Windows = {
					{ MinHorzAngle = 2.4, MaxHorzAngle = -2.4, MinVertAngle = 0.2, MaxVertAngle = 0.8 },
				},
				RestAngles = { 3.1415, 0.5 },
			},
			-- The light flak amidships fires all round.
			[3] = {
				Name = "Light flak", Gun = { 41 },
				Windows = {
					{ MinHorzAngle = -3.1415, MaxHorzAngle = 3.1415, MinVertAngle = -1.5, MaxVertAngle = 1.5 },
				},
				RestAngles = { 0, 0 },
			},
		},
		GunDelayGroups = { { 0, 1 } },
		DefaultEquipment = 1,
		Equipments = {
			{ [0] = 40, [1] = 40, [2] = 65, [3] = 41 },
		},
		Flags = {
			[1] = { SizeHorizontal = 2.5, SizeVertical = 1.5 },
		},
		Repair = true,
	},
	-- The carrier: a 200 m flight deck at 12 m with one elevator into a 6 m hangar, and its light
	-- flak. Its deck camera looks forward along the deck from above the stern.
	[9] = {
		Name = "units.carrier",
		Type = "MotherShip",
		Race = 0,
		Mesh = "units/carrier/carrier.mmod",
		UnitlibViewDistance = 340,
		HP = 4000,
		Armour = 12,
		SMIcon = "gui\\units\\destroyer.tga",
		Width = 30, Length = 210, Height = 12, TotalHeight = 30, Mass = 20000000,
		Cost = 900,
		SoundEfx = { EngineSoundEfx = 160, HajoCsavarEfx = 161, OrrHullamEfx = 162, SonarPing = 163 },
		MaxRotAngle = 0.04, MaxRotAngleChangeRatio = 0.02, MaxSpeed = 14, MaxAccel = 0.4, Retardation = 1,
		RotorSpd = 12, RotorSpdTurnDiff = 3,
		Hull = { WaterLineRatio = 0.5, Segments = 12 },
		ReconModifier = 1.5,
		ReconClass = 1,
		RunwayWidth = 24, RunwayLength = 200,
		MaxLandingPlanesOnBoard = 6,
		DeckCamera = { Position = { 0, 30, -120 }, HorzAngle = 0, VertAngle = 0.2 },
		Platforms = {
			[0] = {
				Name = "Light flak", MainPlatform = true, Gun = { 41 },
				Windows = {
					{ MinHorzAngle = -3.1415, MaxHorzAngle = 3.1415, MinVertAngle = -1.5, MaxVertAngle = 1.5 },
				},
				RestAngles = { 0, 0 },
			},
		},
		DefaultEquipment = 1,
		Equipments = {
			{ [0] = 41 },
		},
		Flags = {
			[1] = { SizeHorizontal = 2.5, SizeVertical = 1.5 },
		},
	},
	[12] = {
		Name = "units.submarine",
		Type = "Submarine",
		Race = 1,
		Mesh = "units/submarine/submarine.mmod",
		UnitlibViewDistance = 125,
		-- The Japanese side's choice in the lobby, from the start.
		Unlock = true,
		HP = 700,
		Width = 6.2, Length = 76, Height = 7.5, Mass = 1100000,
		Cost = 380,
		-- A submarine holds no island's waters.
		CapturePower = 0,
		MaxRotAngle = 0.07, MaxRotAngleChangeRatio = 0.035, MaxSpeed = 9, MaxAccel = 0.5, Retardation = 1,
		Hull = { WaterLineRatio = 0.6, Segments = 8 },
		SoundEfx = { EngineSoundEfx = 164, HajoCsavarEfx = 161, OrrHullamEfx = 162, SonarPing = 163 },
		PeriscopeDepth = 8, SwimDepth1 = 8, SwimDepth2 = 20, SwimDepth3 = 35,
		PeriscopeMoveRange = 5, AirRunOutTime = 300, AirReloadTime = 10,
		-- Torpedoes aboard beyond those in the tubes: without any, an emptied tube never reloads.
		MaxTorpedoStock = 8,
		ReconClass = 2,
		Platforms = {
			[0] = { Name = "Bow tubes", Gun = { 60 } },
			[1] = { Name = "Stern tubes", Gun = { 60 } },
		},
		Equipments = {
			{ [0] = { 60, 12, 45 }, [1] = { 60, 4, 45 } },
		},
		DefaultEquipment = 1,
		Flags = {
			[1] = { SizeHorizontal = 1.5, SizeVertical = 1 },
		},
	},
	-- A fast boat with one torpedo tube ahead and a turbo of TurboTime seconds at TurboStrength
	-- times its thrust, recharged in TurboRechargingTime seconds. It floats on the destroyer's hull
	-- model until it has its own.
	[14] = {
		Name = "units.torpedoboat",
		-- Unlocked by winning demo01 (the debriefing announces it).
		Unlock = true,
		UnlockID = "demo01",
		Type = "TorpedoBoat",
		Race = 0,
		Mesh = "units/destroyer/destroyer.mmod",
		UnitlibViewDistance = 175,
		HP = 300,
		Armour = 2,
		Width = 10.5, Length = 106, Height = 9, Mass = 2100000,
		Cost = 120,
		MaxRotAngle = 0.12, MaxRotAngleChangeRatio = 0.08, MaxSpeed = 20, MaxAccel = 1.5, Retardation = 2,
		Hull = { WaterLineRatio = 0.5, Segments = 10 },
		TurboTime = 8, TurboStrength = 2.5, TurboRechargingTime = 20,
		ReconClass = 1,
		Platforms = {
			[0] = { Name = "Torpedo tube", MainPlatform = true, Gun = { 60 } },
		},
		Equipments = {
			{ [0] = { 60, 4, 45 } },
		},
		DefaultEquipment = 1,
	},
	-- A landing ship that runs its flat bow onto a beach, lowers its ramp and lands its troops;
	-- lying open at a command building it adds LandedCapturePower for its party and wears the
	-- building down by LandedDamage a second.
	[16] = {
		Name = "units.landingship",
		Type = "LandingShip",
		Race = 1,
		Mesh = "units/landingship/landingship.mmod",
		UnitlibViewDistance = 125,
		HP = 600,
		Armour = 4,
		Width = 12, Length = 72, Height = 6, Mass = 1500000,
		Cost = 200,
		MaxRotAngle = 0.08, MaxRotAngleChangeRatio = 0.04, MaxSpeed = 8, MaxAccel = 0.6, Retardation = 1,
		Hull = { WaterLineRatio = 0.5, Segments = 8 },
		ReconClass = 1,
		LandedCapturePower = 40, LandedDamage = 120, LandingTroopType = 1,
		-- The troops waiting in the well deck, who walk onto the beach once the ship has landed.
		Traffic = {
			{ pathID = 1, startPt = 0, endPt = 1, columns = 3, columnGap = 1.5, rowGap = 4, speed = 1,
			  randomFactor = 0.1, templates = { Rifleman = 1 }, anims = { run = 1 } },
		},
	},
	[20] = {
		Name = "units.fighter",
		-- The support manager's picture of the class.
		SMIcon = "interface/textures/gui/units/fighter.tga",
		Type = "Fighter",
		Race = 1,
		NumEngines = 1,
		Mesh = "units/fighter/fighter.mmod",
		HP = 120,
		Width = 12, Length = 9, Height = 3.5, Mass = 2600,
		Cost = 90,
		ReconClass = 3,
		SpecRole = "FlyingControll",
		CockpitCameraPos = { 0, 1.1, -0.4 },
		-- Flight: speeds in metres per second, rates in radians per second.
		ShortName = "Fighter",
		Accel = 15, StallSpd = 40, MaxSpd = 160, TravelSpeed = 120,
		YDrag = 1.5, XDrag = 1.5, StallRotAccel = 1.2, WaterRotAccel = 1,
		AirBrakeDrag = 1.5, WheelBrake = 4, BombControlLimit = 0.8, BombDelay = 0.3,
		SwimHeight = 0.6, MinWaterSpd = 10, MaxWaterSpd = 30, WaterUnSpring = 0.5,
		RollSpd = 2.2, PitchSpd = 1.0, YawSpd = 0.5, TurnRollSpd = 0.6,
		YawLimitAngle = 0.3, PitchLimitAngle = 0.5, YawRollRatio = 0.3, SlideRatio = 0.1,
		DragPitchRatio = 0.05, NegativePitchRatio = 0.7,
		TurnRoll = 1.0, TurnRollLeader = 0.8, RollMaxforceLimit = 1, PitchMaxforceLimit = 1,
		TurnCircleRadius = 300, WheelHeight = 1.6, GroundPitch = 0.18, WaterPitch = 0.05, GlideRate = 0.6,
		CarrierBased = true, DropAngle = 0.5, KamikazeBulletClass = 1,
		EngineEfxes = { 1 },
		-- The engine heard with its Doppler shift, and the air rushing past at speed.
		SoundEfx = { EngineSoundEfx = 172, WindEfx = 173 },
		ExplosionEfx = 157, EngineFireEfx = 159, DamageSmokeEfx = { 158 },
		WingTipEfx = 2,
		PartAnims = { Gears = { 20, 0, 2.5 }, Wings = { 20, 40, 3 } },
		GearsPullTime = 2.5,
		Platforms = {
			[0] = {
				Name = "Pilot guns", PilotFires = true, ForwardAim = 0.02, Gun = { 80 },
				Windows = {
					{ MinHorzAngle = 0, MaxHorzAngle = 0, MinVertAngle = 0, MaxVertAngle = 0.05 },
				},
			},
		},
		Equipments = {
			{ [0] = { Platform = 80, Ammo = 500, ReloadTime = 10 } },
		},
		DefaultEquipment = 1,
		MovieCameraPositions = {
			Positions = {
				[1] = { Name = "Tail", MinHorzAngle = -1, MaxHorzAngle = 1 },
				[2] = { PureSnitt = true },
			},
			SnittPositions = { Chase = { [1] = 1, [2] = 2 } },
		},
	},
	-- The carrier torpedo bomber: the fighter's airframe, slower, with one aerial torpedo that it
	-- drops low and slow (the torpedo survives entering the water below 80 m/s).
	[21] = {
		Name = "units.torpedobomber",
		-- The support manager's picture of the class.
		SMIcon = "interface/textures/gui/units/torpedobomber.tga",
		Type = "TorpedoBomber",
		Race = 1,
		NumEngines = 1,
		Mesh = "units/torpedobomber/torpedobomber.mmod",
		HP = 120,
		Width = 12, Length = 9, Height = 3.5, Mass = 2600,
		Cost = 90,
		ReconClass = 3,
		SpecRole = "FlyingControll",
		CockpitCameraPos = { 0, 1.1, -0.4 },
		-- Flight: speeds in metres per second, rates in radians per second.
		ShortName = "Torpedo bomber",
		Accel = 12, StallSpd = 35, MaxSpd = 110, TravelSpeed = 75,
		YDrag = 1.5, XDrag = 1.5, StallRotAccel = 1.2, WaterRotAccel = 1,
		AirBrakeDrag = 1.5, WheelBrake = 4, BombControlLimit = 0.8, BombDelay = 0.3,
		SwimHeight = 0.6, MinWaterSpd = 0, MaxWaterSpd = 30, WaterUnSpring = 0.5,
		RollSpd = 2.2, PitchSpd = 1.0, YawSpd = 0.5, TurnRollSpd = 0.6,
		YawLimitAngle = 0.3, PitchLimitAngle = 0.5, YawRollRatio = 0.3, SlideRatio = 0.1,
		DragPitchRatio = 0.05, NegativePitchRatio = 0.7,
		TurnRoll = 1.0, TurnRollLeader = 0.8, RollMaxforceLimit = 1, PitchMaxforceLimit = 1,
		TurnCircleRadius = 300, WheelHeight = 1.6, GroundPitch = 0.18, WaterPitch = 0.05, GlideRate = 0.6,
		CarrierBased = true, DropAngle = 0.5, KamikazeBulletClass = 1,
		EngineEfxes = { 1 },
		-- The engine heard with its Doppler shift, and the air rushing past at speed.
		SoundEfx = { EngineSoundEfx = 172, WindEfx = 173 },
		ExplosionEfx = 157, EngineFireEfx = 159, DamageSmokeEfx = { 158 },
		WingTipEfx = 2,
		PartAnims = { Gears = { 20, 0, 2.5 }, Wings = { 20, 40, 3 } },
		GearsPullTime = 2.5,
		Platforms = {
			[0] = {
				Name = "Pilot guns", PilotFires = true, ForwardAim = 0.02, Gun = { 80 },
				Windows = {
					{ MinHorzAngle = 0, MaxHorzAngle = 0, MinVertAngle = 0, MaxVertAngle = 0.05 },
				},
			},
			[1] = { Name = "Torpedo rack", Gun = { 81 } },
			-- The rear gunner covers the tail: everything but the 80 degrees either side of the nose.
			[2] = {
				Name = "Tail gun", Gun = { 83 },
				Windows = {
					{ MinHorzAngle = 1.4, MaxHorzAngle = -1.4, MinVertAngle = -0.3, MaxVertAngle = 0.9 },
				},
			},
		},
		Equipments = {
			{ [0] = { Platform = 80, Ammo = 300, ReloadTime = 10 }, [1] = { Platform = 81, Ammo = 1 },
			  [2] = { Platform = 83, Ammo = 400 } },
		},
		DefaultEquipment = 1,
		MovieCameraPositions = {
			Positions = {
				[1] = { Name = "Tail", MinHorzAngle = -1, MaxHorzAngle = 1 },
				[2] = { PureSnitt = true },
			},
			SnittPositions = { Chase = { [1] = 1, [2] = 2 } },
		},
	},
	-- The carrier dive bomber: the fighter's airframe with one 250 kg bomb.
	[22] = {
		Name = "units.divebomber",
		Type = "DiveBomber",
		Race = 1,
		NumEngines = 1,
		Mesh = "units/divebomber/divebomber.mmod",
		HP = 120,
		Width = 12, Length = 9, Height = 3.5, Mass = 2600,
		Cost = 90,
		ReconClass = 3,
		SpecRole = "FlyingControll",
		CockpitCameraPos = { 0, 1.1, -0.4 },
		-- Flight: speeds in metres per second, rates in radians per second.
		ShortName = "Dive bomber",
		Accel = 13, StallSpd = 38, MaxSpd = 130, TravelSpeed = 90,
		YDrag = 1.5, XDrag = 1.5, StallRotAccel = 1.2, WaterRotAccel = 1,
		AirBrakeDrag = 1.5, WheelBrake = 4, BombControlLimit = 0.8, BombDelay = 0.3,
		SwimHeight = 0.6, MinWaterSpd = 0, MaxWaterSpd = 30, WaterUnSpring = 0.5,
		RollSpd = 2.2, PitchSpd = 1.0, YawSpd = 0.5, TurnRollSpd = 0.6,
		YawLimitAngle = 0.3, PitchLimitAngle = 0.5, YawRollRatio = 0.3, SlideRatio = 0.1,
		DragPitchRatio = 0.05, NegativePitchRatio = 0.7,
		TurnRoll = 1.0, TurnRollLeader = 0.8, RollMaxforceLimit = 1, PitchMaxforceLimit = 1,
		TurnCircleRadius = 300, WheelHeight = 1.6, GroundPitch = 0.18, WaterPitch = 0.05, GlideRate = 0.6,
		CarrierBased = true, DropAngle = 0.5, KamikazeBulletClass = 1,
		EngineEfxes = { 1 },
		-- The engine heard with its Doppler shift, and the air rushing past at speed.
		SoundEfx = { EngineSoundEfx = 172, WindEfx = 173 },
		ExplosionEfx = 157, EngineFireEfx = 159, DamageSmokeEfx = { 158 },
		WingTipEfx = 2,
		PartAnims = { Gears = { 20, 0, 2.5 }, Wings = { 20, 40, 3 } },
		GearsPullTime = 2.5,
		Platforms = {
			[0] = {
				Name = "Pilot guns", PilotFires = true, ForwardAim = 0.02, Gun = { 80 },
				Windows = {
					{ MinHorzAngle = 0, MaxHorzAngle = 0, MinVertAngle = 0, MaxVertAngle = 0.05 },
				},
			},
			[1] = { Name = "Bomb crutch", Gun = { 82 } },
		},
		Equipments = {
			{ [0] = { Platform = 80, Ammo = 300, ReloadTime = 10 }, [1] = { Platform = 82, Ammo = 1 } },
		},
		DefaultEquipment = 1,
		MovieCameraPositions = {
			Positions = {
				[1] = { Name = "Tail", MinHorzAngle = -1, MaxHorzAngle = 1 },
				[2] = { PureSnitt = true },
			},
			SnittPositions = { Chase = { [1] = 1, [2] = 2 } },
		},
	},
	-- The demo island's headquarters: it rules the fort, the airfield and the western spawn point
	-- round it, repairs them and falls to the party whose ships hold its waters.
	[28] = {
		Name = "units.commandbuilding",
		Type = "CommandBuilding",
		Mesh = "units/commandbuilding/headquarters.mmod",
		UnitlibViewDistance = 100,
		Race = 0,
		HP = 3000,
		Armour = 20,
		Width = 30, Length = 30, Height = 15,
		RepairTime = 200,
		InferiorRepairTime = 300,
		CapturePostDamage = 1000,
		SubType = "CB2",
	},
	-- The hangar buildings of the demo island's airfield.
	[30] = {
		Name = "units.hangar",
		Type = "LandFort",
		Mesh = "units/hangar/hangar.mmod",
		Race = 1,
		HP = 2000,
		Width = 30, Length = 40, Height = 12,
		Fortress = true,
	},
	-- The coastal fort on the demo island's south shore: two light guns (device class 40) that its
	-- weapon director turns on enemy ships. It catches fire when hit, throws secondary explosions
	-- while it burns and smokes once it has fallen. Its model's bunker and command post are the two
	-- parts of its body in the physics scene.
	[31] = {
		Name = "units.coastfort",
		Type = "LandFort",
		Mesh = "units/fort/coastfort.mmod",
		UnitlibViewDistance = 140,
		Race = 0,
		HP = 2500,
		Armour = 15,
		Width = 20, Length = 20, Height = 6,
		ReconClass = 1,
		ExplosionEfx = "ShipBreakExplosion",
		SmokeFireEfx = { "BurningOil" },
		SmokeFireChanceMul = 1, SmokeFireDurationMin = 20, SmokeFireDurationMax = 40,
		SecondaryExplosionEfx = { "DestroyerDeath", "ShipBreakExplosion" },
		SecondaryExplosionChanceMul = 20,
		MapIcon = 1,
		Platforms = {
			[0] = {
				Name = "West gun", MainPlatform = true, Gun = { 40 },
				Windows = {
					{ MinHorzAngle = -3.1415, MaxHorzAngle = 3.1415, MinVertAngle = -0.1, MaxVertAngle = 0.7 },
				},
				RestAngles = { 0, 0 },
			},
			[1] = {
				Name = "East gun", Gun = { 40 },
				Windows = {
					{ MinHorzAngle = -3.1415, MaxHorzAngle = 3.1415, MinVertAngle = -0.1, MaxVertAngle = 0.7 },
				},
				RestAngles = { 0, 0 },
			},
		},
		DefaultEquipment = 1,
		Equipments = {
			{ [0] = 40, [1] = 40 },
		},
	},
	-- The island road's convoy: trucks, and the armoured car that leads them.
	[35] = {
		Name = "units.truck",
		Type = "LandVehicle",
		Mesh = "units/truck/truck.mmod",
		UnitlibViewDistance = 20,
		Race = 0,
		HP = 120,
		Armour = 2,
		Width = 2.5, Length = 7, Height = 3,
		ExplosionEfx = 154,
		Wreck = "TruckWreck",
		Smoke = 156,
	},
	[36] = {
		Name = "units.armouredcar",
		Type = "LandVehicle",
		Mesh = "units/armouredcar/armouredcar.mmod",
		UnitlibViewDistance = 20,
		Race = 0,
		HP = 260,
		Armour = 8,
		Width = 2.5, Length = 6, Height = 2.5,
		ExplosionEfx = 154,
		Wreck = "TruckWreck",
		Smoke = 156,
	},
	-- The demo island's airfield: its runway, hangars and plane stock come from the scene.
	[69] = {
		Name = "units.airfield",
		Type = "AirField",
		Race = 1,
		HP = 5000,
		Width = 60, Length = 400, Height = 10,
		RunwayWidth = 60, RunwayLength = 400,
		-- Hangar n of the scene stands on the n-th "hangar" section.
		Damage = {
			Sections = {
				{ MshCategory = "runway", Index = 0 },
				{ MshCategory = "hangar", Index = 0 },
				{ MshCategory = "hangar", Index = 1 },
			},
		},
	},
	-- A twin-engined transport that drops a stick of six paratroopers from its jump door; flown as
	-- a level bomber, which aims the stick at the ground ahead.
	[23] = {
		Name = "units.transport",
		Type = "LevelBomber",
		Race = 1,
		NumEngines = 2,
		Mesh = "units/transport/transport.mmod",
		HP = 300,
		Width = 30, Length = 19, Height = 5.5, Mass = 11000,
		Cost = 120,
		ReconClass = 3,
		ShortName = "Transport",
		Accel = 6, StallSpd = 35, MaxSpd = 100, TravelSpeed = 75,
		YDrag = 1.5, XDrag = 1.5, StallRotAccel = 0.8, WaterRotAccel = 1,
		AirBrakeDrag = 1.0, WheelBrake = 4, BombControlLimit = 0.9, BombDelay = 0.8,
		SwimHeight = 0.8, MinWaterSpd = 0, MaxWaterSpd = 20, WaterUnSpring = 0.5,
		RollSpd = 1.0, PitchSpd = 0.5, YawSpd = 0.3, TurnRollSpd = 0.4,
		YawLimitAngle = 0.3, PitchLimitAngle = 0.4, YawRollRatio = 0.3, SlideRatio = 0.1,
		DragPitchRatio = 0.05, NegativePitchRatio = 0.7,
		TurnRoll = 0.6, TurnRollLeader = 0.5, RollMaxforceLimit = 1, PitchMaxforceLimit = 1,
		TurnCircleRadius = 600, WheelHeight = 2.5, GroundPitch = 0.1, WaterPitch = 0.05, GlideRate = 0.8,
		EngineEfxes = { 1 },
		-- The engine heard with its Doppler shift, and the air rushing past at speed.
		SoundEfx = { EngineSoundEfx = 172, WindEfx = 173 },
		ExplosionEfx = 157, EngineFireEfx = 159, DamageSmokeEfx = { 158 },
		PartAnims = { Gears = { 20, 0, 2.5 } },
		GearsPullTime = 2.5,
		Platforms = {
			[0] = { Name = "Jump door", Gun = { 90 } },
		},
		Equipments = {
			{ [0] = { Platform = 90, Ammo = 6 } },
		},
		DefaultEquipment = 1,
	},
	-- A slow merchant with a big hull and a depth-charge thrower astern. Lying still within the landing range of another
	-- side's command building, it warns its side that it could start the building's capture.
	[17] = {
		Name = "units.cargoship",
		Type = "Cargo",
		Race = 0,
		Mesh = "units/cargoship/cargoship.mmod",
		UnitlibViewDistance = 200,
		HP = 1500,
		Armour = 3,
		Width = 16, Length = 120, Height = 10, TotalHeight = 19, Mass = 6000000,
		Cost = 150,
		SoundEfx = { EngineSoundEfx = 160, HajoCsavarEfx = 161, OrrHullamEfx = 162 },
		MaxRotAngle = 0.04, MaxRotAngleChangeRatio = 0.02, MaxSpeed = 7, MaxAccel = 0.3, Retardation = 0.8,
		RotorSpd = 8, RotorSpdTurnDiff = 2,
		Hull = { WaterLineRatio = 0.5, Segments = 12 },
		ReconClass = 1,
		-- Its one weapon: a depth-charge thrower on the poop, throwing astern.
		Platforms = {
			[0] = {
				Name = "Depth-charge thrower", MainPlatform = true, Gun = { 66 },
				Windows = {
					{ MinHorzAngle = 2.4, MaxHorzAngle = -2.4, MinVertAngle = 0.2, MaxVertAngle = 0.8 },
				},
				RestAngles = { 3.1415, 0.5 },
			},
		},
		DefaultEquipment = 1,
		Equipments = {
			{ [0] = 66 },
		},
	},
	-- The target tug of the gunnery range: the transport's airframe with a rack of two target
	-- drogues (Bullets[40]) in place of the paratroopers, flown as a level bomber.
	[24] = {
		Name = "units.targettug",
		Type = "LevelBomber",
		Race = 0,
		NumEngines = 2,
		Mesh = "units/transport/transport.mmod",
		HP = 300,
		Width = 30, Length = 19, Height = 5.5, Mass = 11000,
		Cost = 100,
		ReconClass = 3,
		ShortName = "Target tug",
		Accel = 6, StallSpd = 35, MaxSpd = 100, TravelSpeed = 75,
		YDrag = 1.5, XDrag = 1.5, StallRotAccel = 0.8, WaterRotAccel = 1,
		AirBrakeDrag = 1.0, WheelBrake = 4, BombControlLimit = 0.9, BombDelay = 0.8,
		SwimHeight = 0.8, MinWaterSpd = 0, MaxWaterSpd = 20, WaterUnSpring = 0.5,
		RollSpd = 1.0, PitchSpd = 0.5, YawSpd = 0.3, TurnRollSpd = 0.4,
		YawLimitAngle = 0.3, PitchLimitAngle = 0.4, YawRollRatio = 0.3, SlideRatio = 0.1,
		DragPitchRatio = 0.05, NegativePitchRatio = 0.7,
		TurnRoll = 0.6, TurnRollLeader = 0.5, RollMaxforceLimit = 1, PitchMaxforceLimit = 1,
		TurnCircleRadius = 600, WheelHeight = 2.5, GroundPitch = 0.1, WaterPitch = 0.05, GlideRate = 0.8,
		EngineEfxes = { 1 },
		ExplosionEfx = 157, EngineFireEfx = 159, DamageSmokeEfx = { 158 },
		PartAnims = { Gears = { 20, 0, 2.5 } },
		GearsPullTime = 2.5,
		Platforms = {
			[0] = { Name = "Drogue rack", Gun = { 91 } },
		},
		Equipments = {
			{ [0] = { Platform = 91, Ammo = 2 } },
		},
		DefaultEquipment = 1,
	},
	-- The drogue the tug's decoy opens into: it hangs under its parachute, which opens over
	-- OpenTime seconds, the open canopy taking SlowingFactor of its speed a second; the first hit
	-- blows it apart (ExplosionEfx) and the sea takes it.
	[72] = {
		Name = "units.targetdrogue",
		Type = "DummyTargetVehicle",
		Race = 0,
		Mesh = "units/drogue/drogue.mmod",
		HP = 1,
		Width = 7, Length = 7, Height = 10,
		ExplosionEfx = 157,
		OpenTime = 3,
		SlowingFactor = 0.8,
	},
}
