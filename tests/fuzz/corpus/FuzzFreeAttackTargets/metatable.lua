AttackLists = setmetatable({}, { __index = function(t, k) error("no list " .. tostring(k)) end })
