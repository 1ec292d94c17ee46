Messages = { id = { subtitles = setmetatable({}, { __index = function(s, i) return {"l"} end }) } }
