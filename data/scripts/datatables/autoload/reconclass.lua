-- How far units see. A vehicle class names its entry by number ("ReconClass"). Under "Details" each
-- observer block (the medium the looking unit is in) lists, per subject medium, the ways it sees:
-- Dist in metres (horizontal), Gain the detection value won per two seconds of observation,
-- MaxLevel the highest level it brings a unit to (0 none, 1 detected, 2 identified), Angle the
-- half-width in radians of a sector around the heading (none: all around), RawType the kind of
-- sensor (0 eyes, 1 radar, 2 periscope, 3 hydrophone). GUIRange lists the circles of the map.
--
--   1  surface ship: lookouts and radar over the sea and the sky, a hydrophone under it
--   2  submarine: periscope when at periscope depth, hydrophone when submerged
--   3  plane: eyes over the sea, none under it

ReconClass = {
	[1] = {
		Details = {
			ObserverSurface = {
				SubjectSurface = {
					{Dist = 6000.0, Gain = 0.4, MaxLevel = 2, RawType = 0},
					{Dist = 12000.0, Gain = 0.3, MaxLevel = 1, RawType = 1},
				},
				SubjectPeriscopeOut = {
					{Dist = 1500.0, Gain = 0.2, MaxLevel = 2, RawType = 0},
				},
				SubjectAir = {
					{Dist = 5000.0, Gain = 0.6, MaxLevel = 2, RawType = 0},
					{Dist = 15000.0, Gain = 0.4, MaxLevel = 1, RawType = 1},
				},
				SubjectPeriscopeIn = {
					{Dist = 2000.0, Gain = 0.3, MaxLevel = 1, RawType = 3},
				},
				SubjectUnderwater = {
					{Dist = 1500.0, Gain = 0.3, MaxLevel = 1, RawType = 3},
				},
				GUIRange = {
					{Range = 6000.0, Color = {0.2, 0.8, 0.2, 0.6}, RawType = 0},
					{Range = 12000.0, Color = {0.2, 0.5, 0.9, 0.4}, RawType = 1},
				},
			},
		},
	},
	[2] = {
		Details = {
			ObserverPeriscopeOut = {
				SubjectSurface = {
					{Dist = 5000.0, Gain = 0.4, MaxLevel = 2, Angle = 0.35, RawType = 2},
				},
				SubjectAir = {
					{Dist = 3000.0, Gain = 0.4, MaxLevel = 2, Angle = 0.35, RawType = 2},
				},
				GUIRange = {
					{Range = 5000.0, Color = {0.9, 0.9, 0.2, 0.6}, Angle = 0.35, RawType = 2},
				},
			},
			ObserverSurface = {
				SubjectSurface = {
					{Dist = 4000.0, Gain = 0.4, MaxLevel = 2, RawType = 0},
				},
				SubjectAir = {
					{Dist = 3000.0, Gain = 0.5, MaxLevel = 2, RawType = 0},
				},
				GUIRange = {
					{Range = 4000.0, Color = {0.2, 0.8, 0.2, 0.6}, RawType = 0},
				},
			},
			ObserverUnderwater = {
				SubjectSurface = {
					{Dist = 8000.0, Gain = 0.3, MaxLevel = 1, RawType = 3},
				},
				SubjectUnderwater = {
					{Dist = 2000.0, Gain = 0.2, MaxLevel = 1, RawType = 3},
				},
				GUIRange = {
					{Range = 8000.0, Color = {0.2, 0.5, 0.9, 0.4}, RawType = 3},
				},
			},
			ObserverDeepUnderwater = {
				SubjectSurface = {
					{Dist = 6000.0, Gain = 0.3, MaxLevel = 1, RawType = 3},
				},
			},
		},
	},
	[3] = {
		Details = {
			ObserverAir = {
				SubjectSurface = {
					{Dist = 10000.0, Gain = 0.5, MaxLevel = 2, RawType = 0},
				},
				SubjectPeriscopeOut = {
					{Dist = 2500.0, Gain = 0.3, MaxLevel = 2, RawType = 0},
				},
				SubjectPeriscopeIn = {
					{Dist = 1000.0, Gain = 0.2, MaxLevel = 1, RawType = 0},
				},
				SubjectAir = {
					{Dist = 4000.0, Gain = 0.6, MaxLevel = 2, Angle = 1.5, RawType = 0},
				},
				GUIRange = {
					{Range = 10000.0, Color = {0.2, 0.8, 0.2, 0.6}, RawType = 0},
				},
			},
		},
	},
}
