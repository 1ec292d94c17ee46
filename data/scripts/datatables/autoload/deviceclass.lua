-- The weapon-mount classes of the demo, by the index that the vehicle classes' platforms name them
-- with. "Bullet" lists the fire modes; each names its projectile class in "Bullets". Angles are
-- radians, turn rates radians per second, times seconds; "FireEfx" is the effect (effects.lua) each
-- shot starts at the muzzle. "FirePower" (1 when absent) is the mount's weight in its ship's
-- artillery, AA, torpedo and depth-charge fire power (a twin turret counts twice).
DeviceClass = {
	-- The destroyer's twin 127 mm turrets, fore and aft.
	[40] = {
		Type = "Single_Turning_Gun", Function = "LIGHTARTILLERY",
		Mesh = "units/destroyer/destroyer_gun.mmod",
		HP = 150, Armour = 5, FirePower = 2,
		HorzRotSpeed = 0.35, VertRotSpeed = 0.25,
		Bullet = {
			{ Bullet = 4, ReloadTime = { 4, 5 }, Throw = 0.004, Ammo = 300, TracerRatio = 1, PlayerCameraShake = 0.2,
			  FireEfx = 7 },
		},
	},
	-- The destroyer's light flak gun amidships: its bot leads the planes overhead and fuses its shells.
	[41] = {
		Type = "Single_Turning_Gun", Function = "FLAK",
		HP = 60, Armour = 3,
		HorzRotSpeed = 1.2, VertRotSpeed = 1.0,
		Bullet = {
			{ Bullet = 7, ReloadTime = { 0.9, 1.1 }, Throw = 0.006, Ammo = 800, TracerRatio = 2, FireEfx = 8 },
		},
	},
	-- The destroyer's stern depth-charge launcher: one fire order throws a salvo, one charge from
	-- each barrel on a cone around the aim.
	[65] = {
		Type = "Depth_Charge_Launcher", Function = "DEPTHCHARGELAUNCHER",
		HP = 60, Armour = 2,
		HorzRotSpeed = 0.5, VertRotSpeed = 0.5, MultiBulletConeAngle = 0.15,
		Bullet = {
			{ Bullet = 20, ReloadTime = { 20, 25 }, Ammo = 40 },
		},
	},
	-- The fighter's wing machine guns, fired together as one slave group.
	[80] = {
		Type = "Rapid_Fixed_Slave_Gun", Function = "PLANEGUN",
		HP = 20,
		Bullet = {
			{ Bullet = 2, ReloadTime = 0.1, Throw = 0.01, Ammo = 500, TracerRatio = 4 },
		},
	},
	-- The torpedo bomber's rear gunner: a machine gun behind the canopy that swings over the tail;
	-- its bot leads the fighters that close from behind.
	[83] = {
		Type = "Single_Turning_Gun", Function = "AAMACHINEGUN",
		HP = 20,
		HorzRotSpeed = 2.5, VertRotSpeed = 2.0,
		Bullet = {
			{ Bullet = 2, ReloadTime = 0.15, Throw = 0.012, Ammo = 400, TracerRatio = 3 },
		},
	},
	-- The torpedo bomber's rack under the fuselage: one aerial torpedo.
	[81] = {
		Type = "BombPlatform", Function = "BOMBPLATFORM",
		HP = 20, RepeatTime = 0.6,
		Bullet = {
			{ Bullet = 10, ReloadTime = 60, Ammo = 1 },
		},
	},
	-- The dive bomber's crutch under the fuselage: one 250 kg bomb.
	[82] = {
		Type = "BombPlatform", Function = "BOMBPLATFORM",
		HP = 20, RepeatTime = 0.6,
		Bullet = {
			{ Bullet = 5, ReloadTime = 60, Ammo = 1 },
		},
	},
	-- The submarine's bow tubes (and the torpedo boat's), fixed ahead: their torpedoes fan out by
	-- Throw radians over the tubes.
	[60] = {
		Type = "Single_Turning_Gun", Function = "TORPEDO",
		HP = 80, Armour = 5,
		Bullet = {
			{ Bullet = 10, ReloadTime = 45, Throw = 0.1, Ammo = 12 },
		},
	},
	-- The transport's jump door: one paratrooper (Bullets[30]) out every 0.8 s until the stick is out.
	[90] = {
		Type = "BombPlatform", Function = "BOMBPLATFORM",
		RepeatTime = 0.8,
		Bullet = {
			{ Bullet = 30 },
		},
	},
	-- The target tug's drogue rack: two drogues, one each time the tug is told to let go.
	[91] = {
		Type = "BombPlatform", Function = "BOMBPLATFORM",
		HP = 20, RepeatTime = 0.6,
		Bullet = {
			{ Bullet = 40, ReloadTime = 60, Ammo = 2 },
		},
	},
	-- The cargo ship's depth-charge thrower on its poop: one charge at a time; the charge stands on
	-- its arbor (LoadedBulletMesh) while the thrower is loaded, and is gone until it has reloaded.
	[66] = {
		Type = "Depth_Charge_Launcher", Function = "DEPTHCHARGELAUNCHER",
		Mesh = "units/cargoship/thrower.mmod", LoadedBulletMesh = "units/cargoship/depthcharge.mmod",
		HP = 40, Armour = 2,
		HorzRotSpeed = 0.5, VertRotSpeed = 0.5,
		Bullet = {
			{ Bullet = 20, ReloadTime = { 8, 10 }, Ammo = 12 },
		},
	},
}
