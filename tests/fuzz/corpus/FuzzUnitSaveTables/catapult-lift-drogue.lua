Catapult = { _catapult = { ammo = 0, orgAmmo = 4, startLaunch = true, launchTick = 12 } }
Elevator = { cargoEntity = 17, cargoRelPos = { x = 0, y = 1.6, z = -1 }, curFloor = 5.5, state = 2 }
Drogue = { openState = 0.25, velocity = { x = 3, y = -12, z = 4 } }
