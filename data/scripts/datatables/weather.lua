-- The weather variants of the scenes: each sub-scene's descriptor overrides the root properties
-- of the scene file it belongs to.
Weathers = {
	{
		sceneFile = "universe/scenes/demo01.scn",
		SubScenes = {
			{
				ID = "Storm",
				Descriptor = "universe/scenes/demo01_storm.txt",
				ga_StaticShadowShotSize = 1500,
			},
		},
	},
}
