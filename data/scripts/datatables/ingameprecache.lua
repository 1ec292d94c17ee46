-- What every mission uses, loaded once before the first mission and held for the whole run
-- (the program adds the environment sound banks). Textures has 84 slots, Models 60; a name may
-- stand in several slots, and an empty slot loads nothing.
IngamePrecache = {
	Textures = {
		"foamship2.dds",
		"foamnew01.dds",
		"kulso_cockpit_uveg_spec.tga",
		"planedamage.tga",
		"rope.tga",
		"alpha.tga",
		"planedamage.tga",
		"rope.tga",
		"alpha.tga",
	},
	Models = {
		"models/devices/us/browning_plane.mmod",
		"models/characters/matroz_anims.mmod",
		"models/characters/us_officer_anims.mmod",
	},
}
