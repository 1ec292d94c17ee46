Save = {
  matrixInterpolators = {
    [0] = { entity = 9999, translation = "x", rotation = 5, time = 0/0, initialMatrix = { 1, 2 }, initialTime = -1/0 },
    [1] = { entity = { Ptr = 3 }, translation = { 1/0, -1/0, 0/0 }, time = -5 },
    [2] = 17,
    [3] = { entity = 1, initialMatrix = { { 0/0 }, "row", {}, { 1, 1, 1, 1, 1, 1 } }, time = 1e38 },
    [5] = { entity = 2 },
  },
}
