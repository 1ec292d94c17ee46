Bullets = {
	[20] = { Type = "DepthCharge", Name = "Depth charge", Mass = 180, V0 = 12, FlyTime = 60, DamageMin = 150,
		DiveSpeed = 3, DiveMinDepth = 20, DiveMaxDepth = 60 },
}
DeviceClass = {
	[66] = { Type = "Depth_Charge_Launcher", Function = "DEPTHCHARGELAUNCHER", LoadedBulletMesh = "units/cargoship/depthcharge.mmod",
		Bullet = { { Bullet = 20, ReloadTime = { 8, 10 }, Ammo = 12 } } },
	[67] = { Type = "Depth_Charge_Launcher", Function = "DEPTHCHARGELAUNCHER", LoadedBulletMesh = "no/such/model.mmod",
		Bullet = { { Bullet = 20, ReloadTime = 0, Ammo = 2 } } },
	[68] = { Type = "Depth_Charge_Launcher", Function = "DEPTHCHARGELAUNCHER", LoadedBulletMesh = 12,
		Bullet = { { Bullet = 20 } } },
}
Saved = { _gun = { fireModeAmmo = { [0] = 3 }, fireMode = 0, loadTime = { [0] = -1 }, nextFireBarrel = 0, barrelNum = 1 } }
