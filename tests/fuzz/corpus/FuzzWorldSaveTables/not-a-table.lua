Save = { matrixInterpolators = "none" }
