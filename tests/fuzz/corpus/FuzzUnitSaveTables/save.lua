entIDcont = { cont0 = { used = { [0] = 2, [1] = 4, [2] = 1, [3] = 3, [4] = 5 } },
  cont1 = { used = { [0] = 4100, [1] = 4097 } } }
MarkerClasses = { SzurkeNyil = { Mesh = "", Anim = 1, Synchronized = true } }
Nodes = { "hull", "damage1", "damage2fore", "damage2" }
