-- Marks that hits leave on surfaces: one class per entry, found by its name. Size and Radius are
-- in metres, LifeTime and FadeOutTime in seconds; Maxnum is how many of a class are kept at once.

Decals = {
	ShellCrater = {
		Size = 6.0,
		Radius = 4.0,
		Maxnum = 64,
		Texture = "decals/crater.dds",
		Shader = "decals/decal.shfx",
		LifeTime = 90.0,
		FadeOutTime = 10.0,
	},
	BulletHole = {
		Size = 0.8,
		Radius = 0.5,
		Maxnum = 128,
		Texture = "decals/bullethole.dds",
		Shader = "decals/decal.shfx",
		LifeTime = 30.0,
		FadeOutTime = 5.0,
	},
}
