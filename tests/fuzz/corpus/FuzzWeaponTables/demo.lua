Bullets = {
	[2] = { Type = "Bullet", Name = "MG 7.7mm", V0 = 750, Range = 900, DamageMin = 2, DamageMax = 3 },
	[4] = { Type = "Artillery", Name = "Shell 127mm", V0 = 790, Range = 15000, DamageMin = 60, DamageMax = 90,
		Blast = { BlastRange = 12, BlastDamageMin = 30, BlastDamageMax = 50 } },
}
DeviceClass = {
	[40] = { Type = "Single_Turning_Gun", Function = "LIGHTARTILLERY", HP = 150, HorzRotSpeed = 0.35, VertRotSpeed = 0.25,
		Bullet = { { Bullet = 4, ReloadTime = { 4, 5 }, Throw = 0.004, Ammo = 300, TracerRatio = 1 } } },
	[80] = { Type = "Rapid_Fixed_Slave_Gun", Function = "PLANEGUN",
		Bullet = { { Bullet = 2, ReloadTime = 0.1, Throw = 0.01, Ammo = 500, TracerRatio = 4 } } },
}
Saved = { _gun = { fireModeAmmo = { [0] = 12 }, fireMode = 0, loadTime = { [0] = 2 }, nextFireBarrel = 0, barrelNum = 1,
	delayGroupSize = 1, delayGroupIndex = -1, delayGroupCnt = 0 },
	_turningGun = { horzAngle = "1036831949", vertAngle = "0", tHorzAngle = "0", tVertAngle = "0", horzRotDir = 1 } }
