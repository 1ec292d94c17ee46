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
		exitzone = {"warn_exitzone_1",
			enter = {"warn_exitzone_enter_1", player = {ship = {"warn_exitzone_enter_player_ship_1"}}},
		},
		torpedo = {"warn_torpedo_1", "warn_torpedo_2"},
		hit = {
			weareunderattack = {ship = {"warn_under_attack_ship_1", player = {"warn_under_attack_player_1"}},
				planesquadron = {"warn_under_attack_squadron_1", player = {"warn_under_attack_player_1"}},
				other = {"warn_under_attack_other_1", player = {"warn_under_attack_player_1"}}},
			playermistake = {"warn_player_mistake_1", friendlyfire = {ship = {"warn_friendly_fire_1"},
				plane = {"warn_friendly_fire_1"}, other = {"warn_friendly_fire_1"}}},
			payloadhit = {"warn_payload_hit_1", player = {"warn_payload_hit_player_1"}},
		},
		kill = {
			own = {ship = {"warn_lost_ship_1"}, planeambient = {"warn_lost_plane_1"},
				planesquadron = {"warn_lost_squadron_1"}, airfield = {"warn_lost_airfield_1"}},
			enemy = {
				ship = {unknown = {"warn_sunk_enemy_ship_$"}, ship = {"warn_sunk_by_ship_$", player = {"warn_sunk_by_player_$"}},
					plane = {"warn_sunk_by_plane_$", player = {"warn_sunk_by_player_plane_$"}}},
				planesquadron = {unknown = {"warn_downed_squadron_1"}},
				planeambient = {"warn_downed_plane_1", plane = {"warn_downed_plane_1", player = {"warn_downed_by_player_1"}}},
			},
		},
		recon = {identified = {ENEMY = {other = {"warn_spotted_$"}, ship = {"warn_spotted_$"}, plane = {"warn_spotted_$"}}}},
		confirm = {ship = {"warn_confirm_ship_1", "warn_confirm_ship_2"}},
		newunit = {"warn_new_unit_1"},
	},
}
