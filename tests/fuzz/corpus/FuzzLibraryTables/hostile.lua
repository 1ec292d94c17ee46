local forever = setmetatable({}, { __index = function(t, k) return { Name = k, VehicleClass = k } end })
UnitLib = { forever, 5, "x", { 7, false, { VehicleClass = "nine", Name = {} } }, forever }
PowerupClasses = setmetatable({}, { __index = function() return forever end })
