-- The bots' tuning: one table per bot kind, one sub-table per skill level. Angles are degrees,
-- times seconds, distances metres.
--
-- Each kind is written once for the single-play normal level; the other levels scale its error
-- values (the keys listed with the kind) by the level's factor: a stunned crew misses by far, an
-- elite one by little. Multiplayer levels are those of single play.

local ErrorScale = {
	Stun = 3.0,
	SPNormal = 1.0,
	SPVeteran = 0.7,
	MPNormal = 1.0,
	MPVeteran = 0.7,
	Elite = 0.45,
}

local function Levels(base, errorKeys)
	local kind = {}
	for level, scale in pairs(ErrorScale) do
		local t = {}
		for k, v in pairs(base) do
			t[k] = v
		end
		for _, k in ipairs(errorKeys) do
			if type(t[k]) == "number" then
				t[k] = t[k] * scale
			elseif type(t[k]) == "table" then
				local list = {}
				for i, v in ipairs(t[k]) do
					list[i] = v * scale
				end
				t[k] = list
			end
		end
		kind[level] = t
	end
	return kind
end

Robots = {}

Robots.AAGunnerBot = Levels({
	AngleDiffErrorRatio = 0.15,
	Dist2AngleErrRatio = 0.002,
	ConstAngleError = 1.2,
	BulletThrowMul = 1.0,
}, { "AngleDiffErrorRatio", "Dist2AngleErrRatio", "ConstAngleError" })
Robots.AAGunnerBot.NoTargetTimeUntilRest = 20

Robots.TailGunnerBot = Levels({
	AngleError = 1.5,
	AimPeriodMin = 0.2,
	AimPeriodMax = 0.5,
	ShootRange = 800,
	BulletThrowMul = 1.0,
	SectionTargetChance = 0.3,
	EngineRoomWeight = 1,
	MagazineWeight = 1,
	FueltankWeight = 2,
}, { "AngleError" })
Robots.TailGunnerBot.NoTargetTimeUntilRest = 10

Robots.AAFlakBot = Levels({
	GoodRatio = 0.3,
	AngleErrMin = 0.5,
	AngleErrMax = 2.0,
	AngleErrBad = 5.0,
	DistErrMin = 0.05,
	DistErrMax = 0.2,
	DistErrBad = 0.5,
	BulletThrowMul = 1.0,
}, { "AngleErrMin", "AngleErrMax", "AngleErrBad", "DistErrMin", "DistErrMax", "DistErrBad" })
Robots.AAFlakBot.NoTargetTimeUntilRest = 20

-- The artillery gunner's aim error is in radians (0.005: about 15 m at 3,000 m).
Robots.ArtilleryGunnerBot = Levels({
	MaxAngleError = 0.005,
	Power = 2,
	TargetPointRefreshTime = 4,
	SectionTargetChance = 0.2,
	EngineRoomWeight = 2,
	MagazineWeight = 1,
	FueltankWeight = 1,
}, { "MaxAngleError" })
Robots.ArtilleryGunnerBot.NoTargetTimeUntilRest = 30

Robots.ArtillerySubDirectorBot = Levels({
	MaxErrorRadius = 150,
	ErrorRangeMul = 0.1,
	MinErrorMul = 0.2,
	ApproachMulMin = 0.3,
	ApproachMulMax = 0.6,
	DeviationMul = 1.5,
	AngleChange = 1.0,
	ErrorDistIncStartTime = 10,
	ErrorDistIncFullTime = 30,
	BulletThrowMul = 1.0,
}, { "MaxErrorRadius", "DeviationMul" })

Robots.TorpedoBot = Levels({
	AngleErrMin = 1,
	AngleErrMax = 4,
	FireTargetAccuracy = 0.8,
	AnyTargetAccuracy = 0.5,
	BulletThrowMul = 1.0,
}, { "AngleErrMin", "AngleErrMax" })
Robots.TorpedoBot.NoTargetTimeUntilRest = 30

Robots.DepthChargeBot = Levels({
	AttackDist = 60,
	BulletThrowMul = 1.0,
	ContinuousFireTime = 0.5,
	FireDelay = { 0.0, 0.5 },
}, {})
Robots.DepthChargeBot.NoTargetTimeUntilRest = 30

-- The computer pilots. Aim angles are radians; the rocket blocks give, per kind of target, the
-- chance to use rockets, the distance to attack from, how long an attack may last and how many
-- rockets go per pass.
Robots.PilotBot = Levels({
	TorpReleaseAlt = 20,
	TorpReleaseDistNear = 600,
	TorpReleaseDistFar = 1200,
	TorpReleaseDropCloserMul = 0.6,
	TorpFlikFlakTime = { 2.0, 4.0 },
	-- Seconds either way on the time to the release, which sets how far ahead the aim point leads.
	TorpCalcTargetPosError = 1.0,
	TorpTargetHError = 20,
	TorpTargetVError = 5,
	TorpTargetPointSelectPrec = 0.8,
	TorpThrowMul = 1.0,

	DiveBombCalcTargetPosError = 30,
	DiveBombTargetHError = 15,
	DiveBombTargetVError = 5,
	DiveBombReleaseAlt = { 400, 600 },
	DiveBombNewReleaseMul = 0.6,
	DiveBombMaxPowerCtrl = 0.6,
	DiveBombMinPowerCtrl = 0.1,
	DiveBombMaxBrakeCtrl = 1.0,
	DiveBombMinBrakeCtrl = 0.3,
	DiveBombAimPitchRatio = 0.5,
	DiveBombTargetPointSelectPrec = 0.8,
	DiveBombAimPrecDist = 800,
	DiveBombAimPrecMul = 1.0,
	DiveBombAimPrecPullPlus = 0.05,
	DiveBombAimPrecPullMinus = 0.05,
	DiveBombThrowMul = 1.0,
	DiveBombSectionDamageChance = 0.5,
	DiveBombEngineRoomWeight = 1.0,
	DiveBombMagazineWeight = 1.0,
	DiveBombFueltankWeight = 1.0,

	KamikazeSectionDamageChance = 0.5,
	KamikazeEngineRoomWeight = 1.0,
	KamikazeMagazineWeight = 1.0,
	KamikazeFueltankWeight = 1.0,
	KamikazeTargetPrecision = 0.8,
	KamikazeTargetHError = 10,
	KamikazeTargetVError = 3,
	KamikazeTargetProjTimeError = 0.3,
	KamikazeManeuverPrecisionMul = { 0.5, 1.0 },
	KamikazeManeuverPrecisionTimer = 2.0,

	LevelBombTargetHError = 30,
	LevelBombTargetVError = 5,
	LevelBombCalcTargetPosError = 40,
	LevelBombTargetPointSelectPrec = 0.8,
	LevelBombThrowMul = 1.0,

	DepthChargeTargetHError = 15,
	DepthChargeTargetVError = 3,
	DepthChargeCalcTargetPosError = 20,
	DepthChargeCancelTargetDist = 300,
	DepthChargeTargetPointSelectPrec = 0.8,
	DepthChargeThrowMul = 1.0,

	StrafeTooCloseDistance = 250,
	StrafeGoAwayDistance = 1200,
	StrafeAttackAngle = 0.35,
	StrafeTargetPointSelectPrec = 0.8,
	StrafeSectionDamageChance = 0.3,
	StrafeEngineRoomWeight = 1.0,
	StrafeMagazineWeight = 1.0,
	StrafeFueltankWeight = 1.0,

	StrikeTooClose = 300,
	StrikeGoAwayDistance = 1500,
	StrikeAttackAngle = 0.35,
	StrikeTargetPrec = 0.8,
	StrikeHomingAngle = 0.2,
	StrikeRepeatTime = 8,
	StrikeFireAngle = 0.05,
	StrikeFireDist = { 400, 700, 1000 },
	StrikeThrowMul = 1.0,
	StrikeSectionDamageChance = 0.5,
	StrikeEngineRoomWeight = 1.0,
	StrikeMagazineWeight = 1.0,
	StrikeFueltankWeight = 1.0,

	RocketCheckTime = { 2, 5 },
	Rocket_SmallPlane = { RocketChance = 0.2, AttackDist = 400, AttackTime = 4, NumRockets = 2, RocketDelay = 0.3, AttackAngle = 0.1, HomingAngle = 0.1 },
	Rocket_LargePlane = { RocketChance = 0.5, AttackDist = 600, AttackTime = 6, NumRockets = 2, RocketDelay = 0.3, AttackAngle = 0.15, HomingAngle = 0.15 },
	Rocket_Ship = { RocketChance = 0.8, AttackDist = { 600, 800, 1000 }, AttackTime = 8, NumRockets = 4, RocketDelay = 0.25, AttackAngle = 0.2, HomingAngle = 0.2 },
	Rocket_Landfort = { RocketChance = 0.8, AttackDist = 800, AttackTime = 8, NumRockets = 4, RocketDelay = 0.25, AttackAngle = 0.2, HomingAngle = 0.2 },

	DogfightFollowDist = 300,
	DogfightBoringTime = 20,
	DogfightAvoidTime = 3,
	DogfightTurnAfterChance = 0.3,
	DogfightManeuverChangeTime = 4,

	AimDistortAngle = { 0.012, 0.004 },
	AimDistortChangeSpeed = 0.5,
	AimDontShootArea = 2.0,
	AimShootDistance = 500,
	AimShootTime = { 0.6, 1.5 },
	AimShootDelayTime = { 0.4, 1.2 },
	AimBulletThrowMul = 1.0,
}, { "TorpCalcTargetPosError", "TorpTargetHError", "TorpTargetVError", "DiveBombCalcTargetPosError",
	"DiveBombTargetHError", "DiveBombTargetVError", "KamikazeTargetHError", "KamikazeTargetVError",
	"LevelBombTargetHError", "LevelBombTargetVError", "LevelBombCalcTargetPosError", "DepthChargeTargetHError",
	"DepthChargeTargetVError", "DepthChargeCalcTargetPosError", "AimDistortAngle", "AimBulletThrowMul" })

-- The ship navigators: how far ahead (seconds) a torpedo's course is predicted, how long a new
-- torpedo is watched before the prediction is trusted, and the error of its estimated speed.
Robots.NavigatorBot = Levels({
	SubAttackDistMultiplier = 1.0,
	TorpedoPredict = { 4, 8 },
	TorpedoPredictReferenceLength = 100,
	TorpedoObservation = { 1, 4 },
	TorpedoObservationSubAddon = 2,
	TorpedoSpdErr = { 0.0, 0.15 },
}, { "TorpedoSpdErr" })
