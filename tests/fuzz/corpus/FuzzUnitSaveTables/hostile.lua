entIDcont = { cont0 = { used = { [0] = 70000, [1] = -1, [2] = 4096, [3] = "x", [4] = 0 } },
  cont1 = { used = { [0] = 12, [1] = 8192, [2] = 1e300 } } }
MarkerClasses = { a = {}, A = { Mesh = 5 }, [1] = 7 }
Nodes = { "damage999999", "damage99999999999999999999", "damage", "damage0", "damage-3", "damage64", "damage65" }
