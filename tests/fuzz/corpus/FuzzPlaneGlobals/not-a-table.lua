PlaneGlobals = 7
