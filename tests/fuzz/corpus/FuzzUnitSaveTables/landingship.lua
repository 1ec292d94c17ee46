LandingShip = { _landingship = { nyitva = true, horgony = true, partraszallas = false,
  gyorsPartraszallas = true, partraszalltunk = true, rampaElfordulas = 0.6, lastTalaj = 41.5,
  nyitzarTimer = 0.75, horgonyPont = { 120, 0.5, -340 },
  horgonyMatrix = { { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 120, 0, -340, 1 } } } }
