Robots = {
	AAFlakBot = { NoTargetTimeUntilRest = 0/0, SPNormal = { GoodRatio = 1/0, AngleErrMin = -1 }, Elite = 7 },
	TailGunnerBot = { NoTargetTimeUntilRest = -5, Stun = { ShootRange = "far", AngleError = -1/0 } },
	AAGunnerBot = "none",
	PilotBot = { SPNormal = { AimBulletThrowMul = 0/0 } },
	ArtillerySubDirectorBot = { MPNormal = { ApproachMulMax = 1, AngleChange = 1e39 } },
	ArtilleryGunnerBot = { NoTargetTimeUntilRest = 1/0, MPVeteran = { Power = -1 } },
	TorpedoBot = { SPVeteran = { AngleErrMin = 5, AngleErrMax = 1 } },
	DepthChargeBot = { SPNormal = { AttackDist = 10, FireDelay = { 3, "x", 9 } }, Elite = { FireDelay = 4 } },
}
