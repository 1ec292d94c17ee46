LandingShip = { _ship = { thrust = 0.8, spd = 6.5, toTurn = 0.1, maxSpeed = 15,
  gameUnit = { _gameUnit = {}, cruiseIsHeading = true, cruiseSteerOrHeading = 1.05, cruiseThrust = 0.8,
    order = 16, orderState = 1, orderPoint = { 100, 0, 2500 }, orderValue = 0 } } }
LandingShip2 = { _ship = { gameUnit = { order = 15, orderState = 0, orderTargetID = 4097,
  orderPoint = { 0/0, 1e39, -1e39 }, orderValue = -7 } } }
