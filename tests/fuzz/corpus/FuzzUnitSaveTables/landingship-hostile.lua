LandingShip = { _landingship = { nyitva = "yes", horgony = 1 == 1, partraszallas = 7,
  rampaElfordulas = 1e30, lastTalaj = 0/0, nyitzarTimer = 1/0,
  horgonyPont = { 0/0, "up", -1/0 },
  horgonyMatrix = { { 1e39, 0, 0 }, "row", { 0, 0, 1, 0 } } } }
LandingShip2 = { _landingship = { horgony = true, rampaElfordulas = -5, nyitzarTimer = -1e30,
  horgonyMatrix = { { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 0/0, 0, 0, 1 } } } }
