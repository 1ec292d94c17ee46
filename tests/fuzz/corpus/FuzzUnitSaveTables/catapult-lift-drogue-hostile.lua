Catapult = { _catapult = { ammo = -7, orgAmmo = 2147483647, startLaunch = "yes", launchTick = -2147483648 } }
Elevator = { cargoEntity = -1, cargoRelPos = "up", curFloor = 1e39, state = 99 }
Drogue = { openState = -5, velocity = { x = 1e39, y = 0 / 0, z = "z" } }
