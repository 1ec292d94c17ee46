-- The effects that the weather and the ships start by id or by name. Each entry holds a "Name", a "Type" and
-- its elements; an element's "Type" names its kind.
Effects = {
	-- The commanded ship's HUD holds the first four: spray and drops thrown on the view, the hit
	-- flash it lights on the ship when a hit shakes the view while aiming (3), and murk.
	[1] = {
		Name = "ShipHudLensSpray",
		Type = "Weather",
		Spray = {
			Type = "Waterdrops", Autostart = true,
			MinLifeTime = 0.4, MaxLifeTime = 0.9, MinSize = 0.02, MaxSize = 0.06, Gravity = 0.8,
			Radius = 2, StickyPercent = 0, ApplyAtTopOnly = true, WaterdropCount = 20,
			Texture = "waterdrop.tga",
		},
	},
	[2] = {
		Name = "ShipHudLensDrops",
		Type = "Weather",
		Drops = {
			Type = "Waterdrops", Autostart = true,
			MinLifeTime = 1.0, MaxLifeTime = 2.0, MinSize = 0.005, MaxSize = 0.015, Gravity = 0.5,
			Radius = 2, StickyPercent = 30, ApplyAtTopOnly = false, WaterdropCount = 8,
			Texture = "waterdrop.tga",
		},
	},
	[3] = {
		Name = "ShipHitFlash",
		Type = "Light",
		Flash = {
			Type = "Light", Autostart = true, NoFilterDist = 5000, Duration = 0.3, Radius = 60,
			DiffuseColor = { 1, 0.6, 0.3, 1 }, SpecularColor = { 1, 0.7, 0.4, 1 },
		},
	},
	[4] = {
		Name = "ShipHudLensMurk",
		Type = "Weather",
		Murk = {
			Type = "Waterdrops", Autostart = true,
			MinLifeTime = 0.5, MaxLifeTime = 1.0, MinSize = 0.03, MaxSize = 0.08, Gravity = 0.1,
			Radius = 3, StickyPercent = 0, ApplyAtTopOnly = false, WaterdropCount = 3,
			Texture = "waterdrop.tga",
		},
	},
	-- The smoke that rises from the demo island's chimney (demo01.scn's entity "smoke"), the ring
	-- its start sends over the water by the shore and the chirp heard there.
	[5] = {
		Name = "DemoSmoke",
		Type = "Particle",
		Smoke = { Type = "Particle", Autostart = true, Particle = "demo_smoke.pes" },
		Ring = { Type = "Splash", Autostart = true, NoFilterDist = 100000, Radius = 20, Amplitude = 0.4, Speed = 2 },
		Chirp = {
			Type = "Sound", Autostart = true, NoFilterDist = 100000, Sample = "sound/effects/chirp.fsb",
			Category = "3DEffect", SoundType = "Effect",
		},
	},
	-- The demo island's lighthouse (demo01.scn's entity "lighthouse", which starts it every five
	-- seconds): a warm flash reaching 400 m that shrinks away within a second and a half.
	[6] = {
		Name = "LighthouseLamp",
		Type = "Light",
		Lamp = {
			Type = "Light", Autostart = true, NoFilterDist = 100000, Duration = 1.5, Radius = 400,
			DiffuseColor = { 1, 0.85, 0.5, 1 }, SpecularColor = { 1, 0.9, 0.7, 1 },
		},
	},
	-- A gun's shot at its muzzle (the fire modes' "FireEfx"): the 127 mm turrets' orange flash,
	-- their short light on the ship and the grey cloud that drifts off; the light flak's flash
	-- without the light. The flash and the smoke are elements of their own: an element makes one
	-- part of one of the files it lists, picked at random.
	[7] = {
		Name = "GunMuzzle",
		Type = "Particle",
		Blast = { Type = "Particle", Autostart = true, Particle = "gun_flash.pes" },
		Smoke = { Type = "Particle", Autostart = true, Particle = "gun_smoke.pes" },
		Flash = {
			Type = "Light", Autostart = true, NoFilterDist = 3000, Duration = 0.15, Radius = 30,
			DiffuseColor = { 1, 0.7, 0.35, 1 }, SpecularColor = { 1, 0.8, 0.5, 1 },
		},
	},
	[8] = {
		Name = "FlakMuzzle",
		Type = "Particle",
		Blast = { Type = "Particle", Autostart = true, Particle = "gun_flash.pes" },
	},
	-- Wreckage falling into the sea (the ship tuning's "Debris" "SplashFXID"): a small ring of
	-- waves where a piece goes in faster than 5 m/s, a wider one past 20 m/s.
	[9] = {
		Name = "DebrisSplashSmall",
		Type = "Particle",
		Ring = { Type = "Splash", Autostart = true, NoFilterDist = 3000, Radius = 4, Amplitude = 0.15, Speed = 3 },
	},
	[52] = {
		Name = "DebrisSplashLarge",
		Type = "Particle",
		Ring = { Type = "Splash", Autostart = true, NoFilterDist = 3000, Radius = 10, Amplitude = 0.3, Speed = 4 },
	},
	-- The glowing trail of a tracer round (the machine-gun and light anti-aircraft rounds'
	-- "TravelEfx"): a thin ribbon laid every 6 m that lives a fifth of a second, and the round's
	-- bright head while it flies. Made only within 2.5 km of the camera.
	[20] = {
		Name = "Tracer",
		Type = "Tracer",
		Trail = {
			Type = "Tracer", Autostart = true, NoFilterDist = 2500,
			Width = 0.5, WidthSpeed = 0.4, WidthSpeedEnd = 1.5, MaxSegmentNum = 40, MinSegmentLength = 6,
			SegmentLifeTime = 0.2, OuterColor = { 255, 200, 110, 190 }, TextureName = "cloud_snake.dds",
			UVTileLength = 24, ShowBullet = true, TailLength = 6, HeadRadius = 1.0,
			BulletLifeTime = 4, BulletFadeBegin = 3.5, TailColor = { 255, 230, 170, 255 },
		},
	},
	-- Short splashes on the camera while it rains.
	[75] = {
		Name = "RainOnCamera",
		Type = "Weather",
		Drops = {
			Type = "Waterdrops", Autostart = true,
			MinLifeTime = 0.4, MaxLifeTime = 1.2, MinSize = 0.006, MaxSize = 0.015, Gravity = 0.95,
			Radius = 10, StickyPercent = 10, ApplyAtTopOnly = true, WaterdropCount = 3,
			Texture = "waterdrop.tga",
		},
	},
	-- The dark cloud that hangs ahead of the camera while it rains.
	[76] = {
		Name = "RainCloud",
		Type = "Weather",
		Cloud = { Type = "Particle", Autostart = true, Particle = "rain_cloud.pes" },
	},
	-- Rings of splashes on the sea ahead of the camera.
	[77] = {
		Name = "RainSplashes",
		Type = "Weather",
		Splashes = { Type = "Particle", Autostart = true, Particle = "rain_splashes.pes" },
	},
	-- Sheet lightning, bolts and thunder around the camera.
	[78] = {
		Name = "Thunderstorm",
		Type = "Weather",
		Storm = {
			Type = "ThunderStorm", Autostart = true,
			ParamsTable = {
				GlowTexture = "lightning_glow.tga", Has3Dlightning = true,
				MinLifeTime = 0.3, MaxLifeTime = 1.5, MinScale = 150, MaxScale = 600,
				MaxSpawnCount = 6, SpawnDelay = 4,
			},
		},
	},
	-- Air bubbling up from a sunken hull (every ship class's bubbles).
	[74] = {
		Name = "SinkBubbles",
		Type = "Particle",
		Bubbles = { Type = "Particle", Autostart = true, Particle = "sink_bubbles.pes" },
	},
	-- The rumble that every lightning strike starts at its point (the game holds it by this name);
	-- it lets itself go once its sound has played.
	[79] = {
		Name = "Thunder",
		Type = "Weather",
		Rumble = {
			Type = "Sound", Autostart = true, Sample = "sound/effects/thunder.fsb", Category = "3DEffect",
			SoundType = "Effect_dist2", PitchRnd = 0.15,
		},
	},
	-- A plane's wing breaking off: a puff of smoke that follows the plane (the wing-loss burst).
	[11] = {
		Name = "PlaneWingBreak",
		Type = "Particle",
		Smoke = { Type = "Particle", Autostart = true, Particle = "gun_smoke.pes" },
	},
	-- A plane blowing up in the air (the planes' "ExplosionEfx"): the fireball and a short flash.
	[157] = {
		Name = "PlaneExplosion",
		Type = "Explosion",
		Fire = { Type = "Particle", Autostart = true, Particle = "destroyer_death.pes" },
		Flash = {
			Type = "Light", Autostart = true, NoFilterDist = 3000, Duration = 0.6, Radius = 60,
			DiffuseColor = { 1, 0.6, 0.25, 1 }, SpecularColor = { 1, 0.7, 0.4, 1 },
		},
	},
	-- A hit plane's trail of smoke (the planes' "DamageSmokeEfx"), and a burning engine's flames
	-- and smoke (their "EngineFireEfx").
	[158] = {
		Name = "PlaneDamageSmoke",
		Type = "Particle",
		Smoke = { Type = "Particle", Autostart = true, Particle = "demo_smoke.pes" },
	},
	[159] = {
		Name = "PlaneEngineFire",
		Type = "Particle",
		Flames = { Type = "Particle", Autostart = true, Particle = "burning_oil.pes" },
		Smoke = { Type = "Particle", Autostart = true, Particle = "demo_smoke.pes" },
	},
	-- The explosions of a dying destroyer (its class's "DeathEfx"): on the burning hull, and where
	-- a section blows apart.
	[150] = {
		Name = "DestroyerDeath",
		Type = "Explosion",
		Fire = { Type = "Particle", Autostart = true, Particle = "destroyer_death.pes" },
		Flash = {
			Type = "Light", Autostart = true, NoFilterDist = 3000, Duration = 1.2, Radius = 120,
			DiffuseColor = { 1, 0.6, 0.25, 1 }, SpecularColor = { 1, 0.7, 0.4, 1 },
		},
		Jolt = { Type = "Shake", Autostart = true, NoFilterDist = 3000, Radius = 600, Strength = 1.5 },
	},
	-- The blast of a hull breaking in two, also of a section whose class has no death effect: it
	-- throws the deck cargo's crates.
	[154] = {
		Name = "ShipBreakExplosion",
		Type = "Explosion",
		Blast = { Type = "Particle", Autostart = true, Particle = "ship_break_explosion.pes" },
		Debris = { Type = "Particle", Autostart = true, Particle = "crate_debris.pes" },
		Flash = {
			Type = "Light", Autostart = true, NoFilterDist = 3000, Duration = 1.6, Radius = 200,
			DiffuseColor = { 1, 0.7, 0.3, 1 }, SpecularColor = { 1, 0.8, 0.5, 1 },
		},
		Jolt = { Type = "Shake", Autostart = true, NoFilterDist = 3000, Radius = 900, Strength = 2.5 },
	},
	-- Spray where a hull goes under, and the oil that burns on the water round a sinking one.
	[155] = {
		Name = "ShipSink",
		Type = "Particle",
		Spray = { Type = "Particle", Autostart = true, Particle = "ship_sink.pes" },
	},
	[156] = {
		Name = "BurningOil",
		Type = "Particle",
		Flames = { Type = "Particle", Autostart = true, Particle = "burning_oil.pes" },
	},
	-- The ships' looping sounds (their classes' "SoundEfx"). Each waits for its ship, which starts
	-- the element named "Sound" and drives its event: the engine and propeller by "rpm", the bow
	-- wave by "param00"; a dead ship's sonar falls silent.
	[160] = {
		Name = "ShipEngine",
		Type = "Sound",
		Sound = {
			Type = "Sound", Sample = "sound/ships/ships.fev:ships/ship/engine", Category = "3DEffect",
			SoundType = "Engine",
		},
	},
	[161] = {
		Name = "ShipPropeller",
		Type = "Sound",
		Sound = {
			Type = "Sound", Sample = "sound/ships/ships.fev:ships/ship/propeller", Category = "3DEffect",
			SoundType = "Engine",
		},
	},
	[162] = {
		Name = "ShipBowWave",
		Type = "Sound",
		Sound = {
			Type = "Sound", Sample = "sound/ships/ships.fev:ships/ship/bowwave", Category = "3DEffect",
			SoundType = "Effect",
		},
	},
	-- The wake a destroyer leaves on the sea (its class's "WaveStern"): a foam ribbon of 25 points
	-- laid every 12 m once the ship has sailed ahead faster than 0.5 m/s for half a second. It ends
	-- when the ship stops or goes astern and fades out some 16 s later; a new one waits for the
	-- next start. The ship writes its speed and the inverse of its top speed.
	[170] = {
		Name = "DestroyerWake",
		Type = "WaterTracer",
		Wake = {
			Type = "WaterTracer", Autostart = true, ShowForward = true,
			StartSpeed = 0.5, StartTime = 0.5, StopSpeed = 0.3, StopTime = 3,
			BoneCount = 25, BoneLength = 12, Length = 400, FadeIn = 0.5,
			TextureFile = "ocean_foam.dds", TextureRate = 0.02,
			AlphaScale = 0.9, WidthScale = 7, WidthScaler = 1.6, WidthOffset = 0.15,
			WidthSpeed = { { 0, 0.6 }, { 1, 1 } }, DisplacementScale = 0.1,
		},
	},
	-- The hum of a plane's engines in the player's hands: an endless rumble on the light motor
	-- until the plane's effect stops.
	[171] = {
		Name = "PlaneRumble",
		Type = "Rumble",
		Hum = { Type = "ConstRumble", Autostart = true, NoFilterDist = 100000, PowerType = 1, Magnitude = 0.15,
			TimeTotal = 3.4028235e38 },
	},
	-- The commanded submarine's screen: the diving alarm heard at the camera, the water that runs
	-- off the periscope's lens as it breaks the surface and the drops left on it, and the odd
	-- streak of murk before the lens deep down.
	[190] = {
		Name = "Warning Dive DIVE Dive",
		Type = "Sound",
		Klaxon = {
			Type = "Sound", Autostart = true, NoFilterDist = 100000, Sample = "sound/effects/dive_klaxon.fsb",
			Category = "3DEffect", SoundType = "Effect",
		},
	},
	[191] = {
		Name = "PeriscopeEmerge",
		Type = "Weather",
		Film = {
			Type = "Waterdrops", Autostart = true,
			MinLifeTime = 0.8, MaxLifeTime = 1.6, MinSize = 0.02, MaxSize = 0.05, Gravity = 0.9,
			Radius = 2, StickyPercent = 0, ApplyAtTopOnly = false, WaterdropCount = 40,
			Texture = "waterdrop.tga",
		},
	},
	[192] = {
		Name = "PeriscopeDrops",
		Type = "Weather",
		Drops = {
			Type = "Waterdrops", Autostart = true,
			MinLifeTime = 1.5, MaxLifeTime = 3.0, MinSize = 0.006, MaxSize = 0.02, Gravity = 0.6,
			Radius = 2, StickyPercent = 40, ApplyAtTopOnly = false, WaterdropCount = 12,
			Texture = "waterdrop.tga",
		},
	},
	[193] = {
		Name = "Lvl3Water",
		Type = "Weather",
		Murk = {
			Type = "Waterdrops", Autostart = true,
			MinLifeTime = 0.5, MaxLifeTime = 1.0, MinSize = 0.03, MaxSize = 0.08, Gravity = 0.1,
			Radius = 3, StickyPercent = 0, ApplyAtTopOnly = false, WaterdropCount = 4,
			Texture = "waterdrop.tga",
		},
	},
	-- Heard under the water only, as the sound setup routes the "Sonar" type.
	[163] = {
		Name = "SonarPing",
		Type = "Sound",
		Sound = {
			Type = "Sound", Sample = "sound/ships/ships.fev:ships/ship/sonar", Category = "Sonar",
			SoundType = "Sonar",
		},
	},
	[164] = {
		Name = "SubmarineEngine",
		Type = "Sound",
		Sound = {
			Type = "Sound", Sample = "sound/ships/ships.fev:ships/submarine/engine", Category = "3DEffect",
			SoundType = "Engine",
		},
	},
	-- The planes' sounds. Each waits for its plane, which starts the element named "Sound" and
	-- gives it pitch and volume every step: the engine (the classes' "EngineSoundEfx") with its
	-- "rpm", "load" and "Pass", the air rushing past ("WindEfx"). A class without "DeadMeatEfx" or
	-- "TooFastEfx" takes the dying and the dive sound by these names.
	[172] = {
		Name = "PlaneEngine",
		Type = "Sound",
		Sound = {
			Type = "Sound", Sample = "sound/planes/planes.fev:planes/plane/engine", Category = "3DEffect",
			SoundType = "Engine",
		},
	},
	[173] = {
		Name = "PlaneWind",
		Type = "Sound",
		Sound = {
			Type = "Sound", Sample = "sound/planes/planes.fev:planes/plane/wind", Category = "3DEffect",
			SoundType = "Effect_dist1",
		},
	},
	[174] = {
		Name = "FallingSmallPlane",
		Type = "Sound",
		Sound = {
			Type = "Sound", Sample = "sound/planes/planes.fev:planes/plane/fall", Category = "3DEffect",
			SoundType = "Effect_dist1",
		},
	},
	[175] = {
		Name = "FallingBigPlane",
		Type = "Sound",
		Sound = {
			Type = "Sound", Sample = "sound/planes/planes.fev:planes/plane/fall", Category = "3DEffect",
			SoundType = "Effect_dist1",
		},
	},
	[176] = {
		Name = "DyingSmallPlane",
		Type = "Sound",
		Sound = {
			Type = "Sound", Sample = "sound/planes/planes.fev:planes/plane/dying", Category = "3DEffect",
			SoundType = "Engine",
		},
	},
	[177] = {
		Name = "DyingBigPlane",
		Type = "Sound",
		Sound = {
			Type = "Sound", Sample = "sound/planes/planes.fev:planes/plane/dying", Category = "3DEffect",
			SoundType = "Engine",
		},
	},
	-- A wreck's stages (WreckClass "Fire" and "Smoke"): flames while it burns, smoke while it burns
	-- and smokes.
	[180] = {
		Name = "WreckFire",
		Type = "Particle",
		Flames = { Type = "Particle", Autostart = true, Particle = "burning_oil.pes" },
	},
	[181] = {
		Name = "WreckSmoke",
		Type = "Particle",
		Smoke = { Type = "Particle", Autostart = true, Particle = "demo_smoke.pes" },
	},
	-- A ship's collision horn, blown once by its navigator, and the air-raid siren that wails on a
	-- ship while enemy planes are near until the warning manager stops it.
	[165] = {
		Name = "EnvironmentUSHorn",
		Type = "Sound",
		Horn = {
			Type = "Sound", Autostart = true, NoFilterDist = 100000, Sample = "sound/effects/horn.fsb",
			Category = "3DEffect", SoundType = "Effect_dist2",
		},
	},
	[166] = {
		Name = "EnvironmentAirRaid",
		Type = "Sound",
		Siren = {
			Type = "Sound", Autostart = true, NoFilterDist = 100000, Sample = "sound/effects/airraid.fsb",
			Category = "3DEffect", SoundType = "Effect",
		},
	},
}
