VehicleClass = { [-1] = { Type = "Cargo" }, [2048] = { Type = "Cargo" }, [1e9] = { Type = "Destroyer" },
  [5] = { Type = "Cargo", LandingShip = 6, Catapult = { LaunchedClass = 6 }, Flags = { [1e9] = {}, [-3] = {} },
    Platforms = { [-3] = {}, [1e9] = {}, [0] = { Gun = { 1e9, -4 }, Windows = {
      { MinHorzAngle = -1, MaxHorzAngle = 1 }, { MinHorzAngle = 0.5, MaxHorzAngle = 2 } } } } },
  [6] = { Type = "Fighter", LandingShip = 5, Equipments = { { [0] = { 1, 2, 3 } }, "x" }, DefaultEquipment = 9,
    MovieCameraPositions = { Positions = { [1e9] = {}, [2] = 7 }, SnittPositions = { a = { [1e9] = 1 }, b = 3 } } } }
