Bullets = {
	[1] = { Type = "Artillery", V0 = 0, Range = -1000 },
	[2] = { Type = "Bullet", V0 = 0, Range = 500 },
	[3] = { Type = "Torpedo", V0 = 1e39 },
}
DeviceClass = {
	[0] = { Type = "Rapid_Turning_Gun", Function = "flak", HorzRotSpeed = 0/0, VertRotSpeed = -1e39, OneTimeBulletAmount = 1e9,
		MultiBulletConeAngle = 1/0, Bullet = { { Bullet = 1, ReloadTime = { 6, 2 }, Throw = 1e30, TracerRatio = -1e20 }, "x", { Bullet = -1 } },
		BarrelRecoil = { BackSpeedStart = 1, BackSpeedFact = 2, DistMax = 0/0 }, OverHeat = { HeatUpTime = 0 } },
	[1] = { Type = "Single_Turning_Gun", Function = "TORPEDO", Bullet = { { Bullet = 3, Throw = 0.2 }, { Bullet = 1e6 } } },
	[2] = { Type = "Depth_Charge_Launcher", Bullet = { { Bullet = 2, BarrelDelayTime = -5 } } },
	[3] = { Type = "BombPlatform", Bullet = 7 },
	[4] = { Type = "catapult" },
	[5] = { Type = "Rapid_Fixed_Slave_Gun", Bullet = { { Bullet = 2.5, TracerRatio = 0 } } },
	[99] = "not a table",
	[-1] = { Type = "Rapid_Fixed_Slave_Gun" },
}
Saved = { _gun = { fireModeAmmo = { [0] = -5, [1] = 1e10, [7] = 3 }, fireMode = 255, barrelRecoilVec = { [0] = { dist = 0/0 }, [9] = 1 },
	loadTime = { [0] = 1, [8] = 9 }, nextFireBarrel = 1e9, barrelNum = 9, delayGroupSize = 0, delayGroupIndex = 5,
	delayGroupCnt = -2147483647, contFiring = "yes", genParam = { type = "flak", distErr = 1/0 } },
	_turningGun = { horzAngle = "2143289344", vertAngle = "99999999999999", tHorzAngle = {}, tVertAngle = -1, horzRotDir = -7 },
	_singleTurningGun = { lastFiredBarrel = 31, singleShot = 1 } }
