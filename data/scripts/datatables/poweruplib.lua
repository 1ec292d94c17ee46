-- The power-up library of the front end: the power-ups the player can read about, in the three
-- groups of their categories (support units, timed boosts, permanent bonuses of a command
-- building). Each names its power-up (the same text key as its class in PowerupClasses.lua), its
-- picture as the GUI finds it below interface/textures/, and its description key.
PowerupClasses = {
	{
		GroupName = "FE.puplib_group_support",
		{ name = "pup.escort_destroyer", GUITextureBackGround = "gui/powerups/escort_destroyer.tga",
		  description = "pup.escort_destroyer_desc" },
	},
	{
		GroupName = "FE.puplib_group_timed",
		{ name = "pup.full_steam", GUITextureBackGround = "gui/powerups/full_steam.tga",
		  description = "pup.full_steam_desc" },
	},
	{
		GroupName = "FE.puplib_group_permanent",
		{ name = "pup.gunnery_school", GUITextureBackGround = "gui/powerups/gunnery_school.tga",
		  description = "pup.gunnery_school_desc" },
	},
}
