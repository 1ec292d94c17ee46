-- The weather variants of the scenes: each sub-scene's descriptor overrides the root properties
-- of the scene file it belongs to; a sub-scene without one plays the scene as it is. "UniqueID"
-- is the scene's numeric id and "Text" the name the lobby shows for the weather.
Weathers = {
	{
		sceneFile = "universe/scenes/demo01.scn",
		UniqueID = 1001,
		SubScenes = {
			{
				ID = "Clear",
				Text = "FE.multi_weather_clear",
			},
			{
				ID = "Storm",
				Text = "FE.multi_weather_storm",
				Descriptor = "universe/scenes/demo01_storm.txt",
				ga_StaticShadowShotSize = 1500,
			},
		},
	},
}
