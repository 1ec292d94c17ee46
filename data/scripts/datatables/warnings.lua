-- The radio warnings: under "messages" each table's strings are the radio messages one warning id
-- chooses from (the least used first); an id is the keys on the path run together, so "failure"
-- holding "Explosion" is the id "failureExplosion". Under "escapecharacters" the "entity" section
-- gives the words that replace its escape character in a chosen text.
Warnings = {
	escapecharacters = {
		entity = {
			["$"] = {
				ENEMY = {default_ship = "warn_word_enemy_ship", default_plane = "warn_word_enemy_plane"},
				OWN = {default_ship = "warn_word_own_ship", default_plane = "warn_word_own_plane"},
			},
		},
		playerunit_section = {},
	},
	messages = {
		leak = {"warn_leak_1", "warn_leak_2"},
		fire = {"warn_fire_1", "warn_fire_2"},
		failure = {
			Explosion = {"warn_explosion_1"},
			SteeringJam = {"warn_steering_1"},
		},
		submarineairlow = {"warn_sub_air_low_1"},
		submarineaircritical = {"warn_sub_air_critical_1"},
		submarinedepthdamage = {"warn_sub_depth_1"},
		exitzone = {"warn_exitzone_1"},
	},
}
