-- The flip-book animations that texture sources play: frames in order, FPS frames a second.
-- The caustics frames and the sea's foam are made by the texture tool (mktex caustics0..7, foam).
AnimatedTexture = {
	CausticsDayLight = {
		FPS = 10,
		Textures = {
			"caustics_0.dds", "caustics_1.dds", "caustics_2.dds", "caustics_3.dds",
			"caustics_4.dds", "caustics_5.dds", "caustics_6.dds", "caustics_7.dds",
		},
	},
	ShoreWaves0 = { FPS = 1, Textures = { "ocean_foam.dds" } },
	ShoreWaves1 = { FPS = 1, Textures = { "ocean_foam.dds" } },
	ShoreWaves2 = { FPS = 1, Textures = { "ocean_foam.dds" } },
}
