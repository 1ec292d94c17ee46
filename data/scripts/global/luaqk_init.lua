-- The game's own start-up script: run once the script host has started.

QK = QK or {}
QK.Initialised = true
QK.Version = "demo"

-- The naval academy asks for the names of the control functions before it shows its lessons:
-- ControlFunctionNames maps each input action number to the text key of the function that drives
-- it in the keyboard setup (data/scripts/datatables/keyboardsetup.lua), read here when the game
-- has not read it yet.
function luaLoadControlFunctionNames()
	if type(KeyboardSetup) ~= "table" then
		pcall(dofile, "scripts/datatables/keyboardsetup.lua")
	end
	ControlFunctionNames = {}
	if type(KeyboardSetup) ~= "table" then return ControlFunctionNames end
	for _, category in ipairs(KeyboardSetup) do
		for _, entry in ipairs(category.Inputs or {}) do
			if type(entry) == "table" and type(entry[2]) == "table" then
				-- The two directions of an axis drive one action: it keeps the first one's name.
				for _, action in ipairs(entry[2]) do
					ControlFunctionNames[action] = ControlFunctionNames[action] or entry[1]
				end
			end
		end
	end
	return ControlFunctionNames
end
