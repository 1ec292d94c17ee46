Score = {
  singleBestScores = {USN01 = 800, demo01 = 0},
  MultiScores = {IC1 = 250},
  missionScores = {
    USN01 = {count = 2, sum = {
      play_time = 95.5, mission_completed = 2, ranking = 4, completion_time = 80.25, difficulty = 1,
      TotalScores = {[0] = {completed = 0, score = 0}, [1] = {completed = 1, score = 800}, [2] = {completed = 0, score = 0}, winnerMode = 16},
      total = {mission = 100, action = 200, ship = 300, plane = 50, command = 25, badge = 125, total = 800},
      ScoreMaps = {mission = {Convoy = 7}, plane = {x = 3}, actionMedals = {Gold = 1}},
      trace = {
        player_kills = {ENEMY = {fighter = {battleship = 2}}},
        party_damages = {destroyer = {NEUTRAL = {cargo = 40}}},
        unit_remaining = {OWN = {destroyer = 3}},
        unit_suicide = {fighter = 1},
        unit_usage = {fighter = 12.5},
      },
      objective = {allied_party = 1, allied_losses = {Fletcher = 2},
        allied_primary_objectives = {obj1 = {done = 1}}},
      map_usage = 3.5, usedSlot = 0,
      CheckPointData = {repairuses = 1, formationuses = 2, shipvsShip = 3, islandCapture = 4},
    }},
  },
}
