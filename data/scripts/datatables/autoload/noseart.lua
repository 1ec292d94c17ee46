-- The nose-art emblems the players choose for their planes, by index: each one's texture (below
-- models/textures/noseart/) and its side (IsJapan 0 for the Allied emblems, 1 for the Japanese).
NoseArt = {
	[1] = { Texture = "eagle.dds", IsJapan = 0 },
	[2] = { Texture = "tiger.dds", IsJapan = 1 },
}
