-- The races of the scenes' players: the index is the race number of a player entry.
Races = {
	[0] = { Name = "Allied", Color = { 0.25, 0.45, 0.9 } },
	[1] = { Name = "Axis", Color = { 0.85, 0.2, 0.15 } },
}
