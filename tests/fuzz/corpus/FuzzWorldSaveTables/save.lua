Save = {
  matrixInterpolators = {
    [0] = { entity = 1, translation = { 1, 2, 3 }, rotation = { 0, 0, 1.5 }, time = 4,
      initialMatrix = { { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 7, 8, 9, 1 } }, initialTime = 0.25 },
    [1] = { entity = 2, translation = { -4, 0, 0 }, rotation = { 0, 0, 0 }, time = 0,
      initialMatrix = { { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 0, 0, 0, 1 } }, initialTime = 1 },
  },
}
