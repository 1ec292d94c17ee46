-- The naval academy of the front end: the tutorials, in thirteen groups (a group without a
-- tutorial holds only its name and is never listed). Each tutorial has its index (the number a
-- mission's tutorial list names it by), its title and description keys and its preview movie,
-- played from movies/Tutorials/<Movie>.bik on the cards over its chart picture
-- (interface/textures/fe/tutorials/<GUITextureBackGround>).
TutorialLib = {
	{
		GroupName = "FE.tutorial_group_basics",
		{ Name = "FE.tutorial_camera", Index = 1, Movie = "camera", GUITextureBackGround = "chart.tga", Description = "FE.tutorial_camera_desc" },
		{ Name = "FE.tutorial_units", Index = 2, Movie = "units", GUITextureBackGround = "chart.tga", Description = "FE.tutorial_units_desc" },
	},
	{
		GroupName = "FE.tutorial_group_ships",
		{ Name = "FE.tutorial_helm", Index = 3, Movie = "helm", GUITextureBackGround = "chart.tga", Description = "FE.tutorial_helm_desc" },
		{ Name = "FE.tutorial_gunnery", Index = 4, Movie = "gunnery", GUITextureBackGround = "chart.tga", Description = "FE.tutorial_gunnery_desc" },
	},
	{
		GroupName = "FE.tutorial_group_submarines",
		{ Name = "FE.tutorial_diving", Index = 5, Movie = "diving", GUITextureBackGround = "chart.tga", Description = "FE.tutorial_diving_desc" },
	},
	{
		GroupName = "FE.tutorial_group_aircraft",
		{ Name = "FE.tutorial_flying", Index = 6, Movie = "flying", GUITextureBackGround = "chart.tga", Description = "FE.tutorial_flying_desc" },
		{ Name = "FE.tutorial_bombing", Index = 7, Movie = "bombing", GUITextureBackGround = "chart.tga", Description = "FE.tutorial_bombing_desc" },
	},
	{
		GroupName = "FE.tutorial_group_orders",
		{ Name = "FE.tutorial_orders", Index = 8, Movie = "orders", GUITextureBackGround = "chart.tga", Description = "FE.tutorial_orders_desc" },
	},
	{ GroupName = "FE.tutorial_group_map" },
	{ GroupName = "FE.tutorial_group_bases" },
	{ GroupName = "FE.tutorial_group_landing" },
	{ GroupName = "FE.tutorial_group_powerups" },
	{ GroupName = "FE.tutorial_group_repair" },
	{ GroupName = "FE.tutorial_group_weather" },
	{ GroupName = "FE.tutorial_group_multiplayer" },
	{ GroupName = "FE.tutorial_group_advanced" },
}
