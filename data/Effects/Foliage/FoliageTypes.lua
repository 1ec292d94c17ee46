-- The kinds of vegetation of the demo's islands. Each type lists its variants by number: a model
-- (with its model type: 0 land, 1 coral, 2 seaweed) or a card with a top and a side texture, and
-- the share of the type each makes up.
Foliages = {
	{
		name = "demo bushes",
		uptexture1 = "demo_bush.dds", sidetexture1 = "demo_bush.dds",
		scale1 = 1, height1 = 10, topheight1 = 6, percent1 = 70,
		uptexture2 = "demo_bush.dds", sidetexture2 = "demo_bush.dds",
		scale2 = 1.4, height2 = 13, topheight2 = 8, percent2 = 30,
	},
	{
		name = "demo trees",
		model1 = "models/foliage/demo_tree.mmod", modeltype1 = 0, percent1 = 100,
	},
}
