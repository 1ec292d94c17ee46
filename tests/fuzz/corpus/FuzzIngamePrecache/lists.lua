IngamePrecache = { Textures = { "foamship2.dds", "foamnew01.dds", "planedamage.tga", "planedamage.tga" },
  Models = { "models/devices/us/browning_plane.mmod", "models/characters/matroz_anims.mmod" } }
