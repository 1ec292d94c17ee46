flotsam = {topBox = {minCorner = {x = 0, z = 0}, maxCorner = {x = 9999.95, z = 10}}, buoyClassNames = {}, buoyGap = 10, buoyDev = -5, tempID = "t"}
anim = 3
