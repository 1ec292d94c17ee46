IngamePrecache = { Textures = { [0] = "a.dds", [85] = "b.dds", [-1] = "c", [1e300] = "d", [2] = 7, [3] = {} },
  Models = "models/x.mmod", [1] = { Models = { 5 } } }
