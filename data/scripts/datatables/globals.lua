-- Gameplay tuning that belongs to no one unit class.
Globals = {
	-- The look turns by pointer counts times the frame time: 0.4 keeps a mouse pixel near a
	-- third of a degree at the frame rates of a software renderer.
	UnitCameraSpeedMul = 0.4,
	LimboMinTime = 5,
	ExtraEffects = { "PlaneRumble" },
	Difficulty = {
		HPMultipliers = { 2, 1, 0.5 },
		ScoreMultipliers = { 0.5, 1, 1.5 },
		LockRadiusMultipliers = { 1.5, 1, 0.75 },
		PlayerCheatMultipliers = { 2, 1, 1 },
		LockRadiusZoomModifier = 0.8,
	},
	Damage = { Yellow = 0.6, Red = 0.3, MalfunctionRepairTreshold = 0.5 },
	Minimap = { MinimapRange = 3000, VisibilityRange = 6000 },
	CameraShake = { GlobalMultiplier = 1, StrengthMax = 2, Decay = 0.76 },
	WarningScrollSpeeds = { actual = 40, history = 20 },
	WeaponSystems = { WeaponDirectorThinkTime = 0.5, SafeToFireCacheTimeOut = 1 },
	LineOfSight = {
		TargetHeightAdd = 5, ViewerHeightAdd = 5, TargetHeightMul = 0.5, ViewerHeightMul = 0.5,
		VisibleTimeOut = 2, InvisibleTimeOut = 4,
	},
	KillReasonMessages = {
		harm = "kill.harm", landed = "kill.landed", soft = "kill.soft", exited = "kill.exited",
		captured = "kill.captured", sold = "kill.sold", other = "kill.other",
	},
	BlackoutDefaultTime = 3,
	TargetMarkers = { MarkTargetsRadius = 300, NormalSizeDist = 500, MinIconZoom = 0.5, MaxIconZoom = 2 },
	FOVs = { Ship = 60, Plane = 70 },
	UnitSellTime = 10,
	UnitSellTimeSingle = 5,
	MapUnitColors = {
		us = { 60, 110, 230, 255 }, usAI = { 90, 140, 230, 255 }, jap = { 220, 50, 40, 255 },
		japAI = { 230, 90, 80, 255 }, neutral = { 200, 200, 200, 255 }, selected = { 255, 255, 0, 255 },
		target = { 255, 128, 0, 255 }, usTarget = { 120, 160, 255, 255 }, japTarget = { 255, 120, 100, 255 },
		dead = { 80, 80, 80, 255 },
	},
	MapMarkerColors = {
		[0] = { 255, 255, 255, 255 }, [1] = { 255, 0, 0, 255 }, [2] = { 0, 255, 0, 255 },
		[3] = { 0, 0, 255, 255 }, [4] = { 255, 255, 0, 255 }, [5] = { 0, 255, 255, 255 },
	},
	ChatColors = {
		[0] = { 255, 255, 255, 255 }, [1] = { 200, 200, 200, 255 }, [2] = { 60, 110, 230, 255 },
		[3] = { 220, 50, 40, 255 }, [4] = { 255, 255, 0, 255 }, [5] = { 0, 255, 0, 255 },
		[6] = { 255, 128, 0, 255 }, [7] = { 128, 128, 255, 255 }, [8] = { 255, 128, 128, 255 },
		[9] = { 128, 255, 128, 255 }, [10] = { 255, 0, 255, 255 },
	},
	ObjectiveSounds = { "objective_new", "objective_done", "objective_failed" },
	MapZoomTime = 0.3,
	MapGlobalScale = 1,
	SpawnAttemptDelay = 0.8,
	SpawnPlaneDelayRange = 300,
	SpawnPlaneDelayDistance = 300,
	DayTime = {
		StartDayTimeDefault = 12, MorningStart = 5, MorningEnd = 7, EveningStart = 19, EveningEnd = 21,
		NightVisibility = 0.3, FireMaxModifier = 2, SmokeMaxModifier = 0.5, FireSmokeModifierDuration = 60,
		HighNoonMaxVisionRange = 12000,
	},
	WeatherReconModifiers = { default = 1, Storm = 0.5 },
	CameraHimbilimbi = {
		Frequencies = { 7, 9, 5 },
		BaseAmplitudes = { 0.2, 0.3, 0.1 },
		ViewModeAmpMultipliers = { Default = 1, PlanePilot = 0.6, ShipCaptain = 1, PTBoat = 1.4, MovieCameraDeck = 1, MovieCameraOuter = 0.8 },
		WeatherAmpMultipliers = { default = 1, Storm = 2 },
	},
}
