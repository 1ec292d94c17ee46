Robots = { ArtilleryGunnerBot = { SPNormal = setmetatable({}, { __index = function() error("boom") end }) } }
