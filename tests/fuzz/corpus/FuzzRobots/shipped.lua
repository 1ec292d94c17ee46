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

Robots.ArtilleryGunnerBot = Levels({
	MaxAngleError = 1.0,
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

Robots.PilotBot = Levels({
	AimBulletThrowMul = 1.0,
}, { "AimBulletThrowMul" })
