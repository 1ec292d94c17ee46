Score = {
  missionScores = {
    A = {count = "x", sum = {difficulty = 7, TotalScores = {[7] = {completed = 1}, [-1] = 3}, total = 5,
      trace = {player_kills = {WHATEVER = {nothing = {cargo = 1}}, [3] = 4}, unit_remaining = {bogus = {x = 1}}, unit_usage = 2},
      objective = {japanese_hidden_objectives = {o = 5}}}},
    B = 4,
  },
}
