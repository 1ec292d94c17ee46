-- The second helping of small tables (see crash-pool-many-tables-a.lua).
More = {} for i = 1, 60000 do More[i] = {} end
