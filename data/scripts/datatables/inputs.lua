-- Input actions by number (0 to 295; the loader adds 296 itself).
--
-- Each action: groups (the input groups it listens in; -1 always), helper (keeps a press-state
-- tracker for taps, holds and repeats) and inputs, its default bindings. An input is
-- {device type, key, device index}: device -1 none (a slot kept free), 0 the keyboard (DirectInput
-- key codes), 1 the mouse (0 to 7 buttons, 8 and 9 motion, 10 the wheel), 2 the controller (0 to 15
-- buttons and triggers, 60 to 63 the sticks). "and" lists inputs that must be held as well, "not"
-- inputs that must not, mul scales the value (negative: the other direction).

local NONE, KEY, MOUSE, PAD = -1, 0, 1, 2

-- Keyboard codes used below.
local ESCAPE, BACK, TAB, RETURN, SPACE = 1, 14, 15, 28, 57
local W, A, S, D, R, O, P, E, Q, M = 17, 30, 31, 32, 19, 24, 25, 18, 16, 50
local F1, F2, F3, F4, F5, F11 = 59, 60, 61, 62, 63, 87
local UP, DOWN, LEFT, RIGHT, PAUSE = 200, 208, 203, 205, 197
local LSHIFT, LCONTROL = 42, 29
local T, G, F, Y, I, J, K, L = 20, 34, 33, 21, 23, 36, 37, 38
local COMMA, PERIOD, F9 = 51, 52, 67
local GRAVE = 41
local N, B, LBRACKET, RBRACKET = 49, 48, 26, 27
local V, C = 47, 46
local U, X, Z, H = 22, 45, 44, 35
local NUMPAD8, NUMPAD4, NUMPAD6, NUMPAD2, NUMPADPLUS, NUMPADMINUS = 72, 75, 77, 80, 78, 74
local NUMPAD5, NUMPAD0 = 76, 82
local HOME, END, INSERT = 199, 207, 210
local KEY1, KEY2, KEY3, KEY4, KEY5, KEY6 = 2, 3, 4, 5, 6, 7

-- Controller keys.
local PAD_A, PAD_B, PAD_X, PAD_Y = 0, 1, 2, 3
local PAD_LEFT, PAD_RIGHT, PAD_UP, PAD_DOWN = 4, 5, 6, 7
local PAD_LB, PAD_RB, PAD_LT, PAD_RT, PAD_START, PAD_BACK = 10, 11, 12, 13, 14, 15
local PAD_LTHUMB, PAD_RTHUMB = 8, 9
local LSTICK_X, LSTICK_Y, RSTICK_X, RSTICK_Y = 60, 61, 62, 63

-- Groups: 0 menus, 1 play until the in-game view installs its action list, 4 play in the in-game
-- view (a requester of the unit views' action list, which the game raises again each time it
-- re-applies its action sets: a group only the game's start enables would be dropped then), 16
-- full-screen movies, 27 the pause menu, 28 the dialog box (it raises its requester over every
-- other screen while a question is open: its keys must live there), 30 the session pause.
local MENU = { 0, 27, 28, 30 }
local PLAY = { 1, 4 }
-- While a cross is up on interface layer 3 only its groups stay live: 24 the keys that open,
-- confirm and leave the crosses, 25 the pointing axes.
local CROSS = { 1, 4, 24 }
local POINT = { 1, 4, 25 }
-- The objectives overlay, open, keeps only 20 (and 14) live: its toggle, next and back.
local OBJECTIVES = { 1, 4, 20 }
-- The formation overlay adds 15: its pointer, stick, lead change and unit list.
local FORMATION = { 1, 4, 15 }

InputModifiers = {
	SwapStickPairs = { { LSTICK_X, RSTICK_X }, { LSTICK_Y, RSTICK_Y } },
	SwapStickGeneral = { 148, 154, 155, 156 },
	SwapStickMap = { 157, 158 },
	InvertCameraY = { 156 },
	InvertPlaneY = { 154 },
}

Inputs = {
	-- Pause.
	[1] = { groups = { 1, 4, 27 }, inputs = {
		{ press = { KEY, ESCAPE } }, { press = { KEY, PAUSE } }, { press = { PAD, PAD_START } } } },
	-- Skips the cut-scene.
	[3] = { groups = { 1, 4, 16 }, inputs = {
		{ press = { KEY, ESCAPE } }, { press = { PAD, PAD_START } }, { press = { PAD, PAD_A } } } },
	-- Ends the scene (debug).
	[8] = { groups = PLAY, inputs = { { press = { KEY, E }, ["and"] = { { KEY, LCONTROL } } } } },
	-- Game time x 10, x 30, one step while paused, x 0.3 (debug).
	[9] = { groups = PLAY, inputs = { { press = { KEY, RETURN } } } },
	[10] = { groups = PLAY, inputs = { { press = { KEY, BACK } } } },
	[11] = { groups = { 1, 4, 27 }, inputs = { { press = { KEY, P } } } },
	[12] = { groups = PLAY, inputs = { { press = { KEY, SPACE } } } },
	-- Switches the player to the other side (debug).
	[13] = { groups = PLAY, inputs = { { press = { KEY, S }, ["and"] = { { KEY, LCONTROL } } } } },
	-- Continuous frame capture on and off.
	[29] = { groups = { -1 }, inputs = { { press = { KEY, F11 } } } },
	-- Menus: up, down, accept, back, the second up and down, confirm.
	[70] = { groups = MENU, helper = true, inputs = {
		{ press = { KEY, UP } }, { press = { PAD, PAD_UP } }, { press = { PAD, LSTICK_Y }, mul = -1 } } },
	[71] = { groups = MENU, helper = true, inputs = {
		{ press = { KEY, DOWN } }, { press = { PAD, PAD_DOWN } }, { press = { PAD, LSTICK_Y } } } },
	[74] = { groups = { 0, 27, 28, 30, 15 }, helper = true, inputs = { { press = { KEY, RETURN } }, { press = { PAD, PAD_A } } } },
	[75] = { groups = { 0, 1, 4, 20, 24, 27, 28, 30 }, inputs = {
		{ press = { KEY, ESCAPE } }, { press = { KEY, BACK } }, { press = { PAD, PAD_B } } } },
	[76] = { groups = MENU, helper = true, inputs = { { press = { KEY, LEFT } }, { press = { PAD, PAD_LEFT } } } },
	[77] = { groups = MENU, helper = true, inputs = { { press = { KEY, RIGHT } }, { press = { PAD, PAD_RIGHT } } } },
	-- The menus' scroll bars: the right stick (down is positive) and the mouse wheel (rolled
	-- towards the user is positive).
	[72] = { groups = MENU, inputs = { { press = { PAD, RSTICK_Y } } } },
	[73] = { groups = MENU, inputs = { { press = { MOUSE, 10 } } } },
	-- The dialog box's controller buttons: restart mission, yes, no, accept.
	[245] = { groups = { 28 }, inputs = { { press = { PAD, PAD_Y } } } },
	[246] = { groups = { 28 }, inputs = { { press = { PAD, PAD_A } } } },
	[247] = { groups = { 28 }, inputs = { { press = { PAD, PAD_B } } } },
	[248] = { groups = { 28 }, inputs = { { press = { PAD, PAD_A } } } },
	-- A mission's briefing on the mission list.
	[78] = { groups = { 0 }, inputs = { { press = { KEY, B } }, { press = { PAD, PAD_Y } } } },
	[80] = { groups = { 0, 1, 4, 15 }, inputs = { { press = { KEY, TAB } }, { press = { PAD, PAD_X } } } },
	[85] = { groups = MENU, inputs = {
		{ press = { KEY, RETURN } }, { press = { KEY, SPACE } }, { press = { PAD, PAD_A } } } },
	-- The movie cameras: targeted and deck modes, follow toggle, secondary target.
	[120] = { groups = PLAY, helper = true, inputs = { { press = { KEY, T } }, { press = { PAD, PAD_A } } } },
	[121] = { groups = PLAY, helper = true, inputs = { { press = { KEY, G } }, { press = { PAD, PAD_B } } } },
	[122] = { groups = PLAY, helper = true, inputs = { { press = { KEY, F } }, { press = { PAD, PAD_X } } } },
	[123] = { groups = PLAY, helper = true, inputs = { { press = { KEY, Y } }, { press = { PAD, PAD_Y } } } },
	-- The movie cameras' sticks: move across and up, look across and up, then zoom.
	[124] = { groups = PLAY, inputs = {
		{ press = { KEY, NUMPAD6 } }, { press = { KEY, NUMPAD4 }, mul = -1 }, { press = { PAD, LSTICK_X } } } },
	[125] = { groups = PLAY, inputs = {
		{ press = { KEY, NUMPAD8 } }, { press = { KEY, NUMPAD2 }, mul = -1 }, { press = { PAD, LSTICK_Y } } } },
	[126] = { groups = PLAY, inputs = {
		{ press = { KEY, L } }, { press = { KEY, J }, mul = -1 }, { press = { PAD, RSTICK_X } } } },
	[127] = { groups = PLAY, inputs = {
		{ press = { KEY, I } }, { press = { KEY, K }, mul = -1 }, { press = { PAD, RSTICK_Y } } } },
	[128] = { groups = PLAY, inputs = {
		{ press = { KEY, NUMPADPLUS } }, { press = { KEY, NUMPADMINUS }, mul = -1 },
		{ press = { PAD, PAD_RT } }, { press = { PAD, PAD_LT }, mul = -1 } } },
	-- The deck-limit editor, the previous and next target, and the record editor's keys.
	[129] = { groups = PLAY, helper = true, inputs = { { press = { KEY, F9 } } } },
	[130] = { groups = PLAY, helper = true, inputs = { { press = { KEY, COMMA } }, { press = { PAD, PAD_LB } } } },
	[131] = { groups = PLAY, helper = true, inputs = { { press = { KEY, PERIOD } }, { press = { PAD, PAD_RB } } } },
	[132] = { groups = PLAY, helper = true, inputs = { { press = { KEY, HOME } } } },
	[133] = { groups = PLAY, helper = true, inputs = { { press = { KEY, END } } } },
	[134] = { groups = PLAY, helper = true, inputs = { { press = { KEY, INSERT } } } },
	-- Next and previous unit, previous and next formation member.
	[140] = { groups = PLAY, inputs = { { press = { KEY, N } }, { press = { PAD, PAD_RIGHT } } } },
	[141] = { groups = PLAY, inputs = { { press = { KEY, B } }, { press = { PAD, PAD_LEFT } } } },
	[142] = { groups = PLAY, inputs = { { press = { KEY, LBRACKET } }, { press = { PAD, PAD_UP } } } },
	[143] = { groups = PLAY, inputs = { { press = { KEY, RBRACKET } }, { press = { PAD, PAD_DOWN } } } },
	-- Throttle and rudder. The throttle reads like a lever pushed away from the player: negative
	-- is ahead, positive astern, so W and the right trigger carry the negative sign and S and the
	-- left trigger the positive one. The rudder's D and the stick to the right are positive.
	[147] = { groups = PLAY, inputs = {
		{ press = { KEY, S } }, { press = { KEY, W }, mul = -1 },
		{ press = { PAD, PAD_LT } }, { press = { PAD, PAD_RT }, mul = -1 } } },
	[148] = { groups = PLAY, inputs = {
		{ press = { KEY, D } }, { press = { KEY, A }, mul = -1 }, { press = { PAD, LSTICK_X } } } },
	-- The bridge's landing order, the submarine's dive and rise, launching a ship's unit, and the
	-- aim that lets hits shake the view.
	[149] = { groups = PLAY, helper = true, inputs = { { press = { KEY, U } } } },
	[150] = { groups = PLAY, helper = true, inputs = { { press = { KEY, X } }, { press = { PAD, PAD_DOWN }, ["and"] = { { PAD, PAD_LB } } } } },
	[151] = { groups = PLAY, helper = true, inputs = { { press = { KEY, Z } }, { press = { PAD, PAD_UP }, ["and"] = { { PAD, PAD_LB } } } } },
	[152] = { groups = PLAY, helper = true, inputs = { { press = { KEY, H } } } },
	[153] = { groups = PLAY, inputs = { { press = { MOUSE, 2 } } } },
	-- Plane pitch and roll, camera pitch and heading, zoom.
	[154] = { groups = PLAY, inputs = {
		{ press = { KEY, UP } }, { press = { KEY, DOWN }, mul = -1 }, { press = { PAD, LSTICK_Y } } } },
	[155] = { groups = PLAY, inputs = {
		{ press = { KEY, RIGHT } }, { press = { KEY, LEFT }, mul = -1 }, { press = { PAD, LSTICK_X } } } },
	[156] = { groups = PLAY, inputs = { { press = { MOUSE, 9 } }, { press = { PAD, RSTICK_Y } } } },
	[157] = { groups = PLAY, inputs = { { press = { MOUSE, 8 } }, { press = { PAD, RSTICK_X } } } },
	[158] = { groups = PLAY, inputs = { { press = { MOUSE, 10 } }, { press = { PAD, RSTICK_Y } } } },
	-- The zoom axis and the view key of the binoculars and the periscope.
	[116] = { groups = PLAY, inputs = { { press = { MOUSE, 10 }, mul = -1 } } },
	[224] = { groups = PLAY, inputs = { { press = { KEY, Q } } } },
	-- The view turned back to its resting direction, and the torpedo boat's turbo while held.
	[117] = { groups = PLAY, inputs = { { press = { KEY, NUMPAD5 } } } },
	[259] = { groups = PLAY, inputs = { { press = { KEY, NUMPAD0 } } } },
	-- The bomb view, shown while held.
	[168] = { groups = PLAY, inputs = { { press = { KEY, V } } } },
	-- The plane's cockpit view, on and off (C is the crew toggle, V the bomb view; Ctrl+E is action 8).
	[169] = { groups = PLAY, inputs = { { press = { KEY, E }, ["not"] = { { KEY, LCONTROL } } } } },
	-- Fire; the map (M, the pad's Back) and the objectives overlay (F4, the pad's Back with the left
	-- shoulder held), and the overlay's next objective while it is open (6). The key setup writes the
	-- first two slots of map and objectives, and a slot it writes keeps the shoulder rule of the
	-- default it replaces: the two Back bindings sit in the third slot, behind an empty second one,
	-- so that the player's second key never inherits the rule and Back with the shoulder stays the
	-- objectives whatever the player binds.
	[193] = { groups = PLAY, helper = true, inputs = { { press = { MOUSE, 0 } }, { press = { PAD, PAD_RB } } } },
	[213] = { groups = PLAY, inputs = { { press = { KEY, M } }, { press = { NONE, 0 } },
		{ press = { PAD, PAD_BACK }, ["not"] = { { PAD, PAD_LB } } } } },
	[200] = { groups = OBJECTIVES, inputs = { { press = { KEY, F4 } }, { press = { NONE, 0 } },
		{ press = { PAD, PAD_BACK }, ["and"] = { { PAD, PAD_LB } } } } },
	[201] = { groups = OBJECTIVES, inputs = { { press = { KEY, KEY6 } } } },
	-- The gun sight's weapon switch (the next gun group the unit carries) and target lock (a press
	-- locks the enemy nearest the crosshair, the next lets it go): the keys 4 and 5, the fifth and
	-- the fourth mouse button (the middle one is the aim), the pad's left and right stick presses.
	[190] = { groups = PLAY, helper = true, inputs = { { press = { KEY, KEY4 } }, { press = { MOUSE, 4 } }, { press = { PAD, PAD_LTHUMB } } } },
	[191] = { groups = PLAY, helper = true, inputs = { { press = { KEY, KEY5 } }, { press = { MOUSE, 3 } }, { press = { PAD, PAD_RTHUMB } } } },
	-- The command handler's order on the map, to the unit or the point under the cursor (a click of
	-- the right button).
	[212] = { groups = PLAY, helper = true, inputs = { { press = { MOUSE, 1 } }, { press = { PAD, PAD_LB } }, { press = { KEY, F5 } } } },
	-- The tactical map: zoom (the wheel; up zooms in: the mouse reads a turn up as negative, which
	-- the map takes as in) and select the unit under the cursor (a click of the left button).
	[196] = { groups = PLAY, inputs = { { press = { MOUSE, 10 } } } },
	[210] = { groups = PLAY, helper = true, inputs = { { press = { MOUSE, 0 } } } },
	-- The map's pan (the arrow keys; the map's y grows downwards, so down is positive) and its cursor
	-- (the left stick, whose y reads positive downwards too).
	[195] = { groups = PLAY, inputs = { { press = { KEY, RIGHT } }, { press = { KEY, LEFT }, mul = -1 } } },
	[194] = { groups = PLAY, inputs = { { press = { KEY, DOWN } }, { press = { KEY, UP }, mul = -1 } } },
	[197] = { groups = PLAY, inputs = { { press = { PAD, LSTICK_X } } } },
	[198] = { groups = PLAY, inputs = { { press = { PAD, LSTICK_Y } } } },
	-- The map's stick snap to the next unit: the right stick (the map's y grows downwards, so down is
	-- positive).
	[286] = { groups = PLAY, inputs = { { press = { PAD, RSTICK_X } } } },
	[287] = { groups = PLAY, inputs = { { press = { PAD, RSTICK_Y }, mul = -1 } } },
	-- The crew toggle.
	[223] = { groups = PLAY, inputs = { { press = { KEY, C } } } },
	-- The text chat of a match: opens the full view with its input line and closes it again (the chat
	-- leaves Tab alone while an Alt key is held, so that switching windows does not open it).
	[249] = { groups = PLAY, inputs = { { press = { KEY, TAB } } } },
	-- Orders and formation menus, repair.
	[236] = { groups = CROSS, inputs = { { press = { KEY, O } }, { press = { PAD, PAD_X } } } },
	[239] = { groups = CROSS, helper = true, inputs = { { press = { KEY, R } }, { press = { PAD, PAD_Y } } } },
	-- The map pings of a session: the ping cross, then an attack or a defend ping while it is up.
	[265] = { groups = CROSS, helper = true, inputs = { { press = { KEY, KEY1 } } } },
	[243] = { groups = CROSS, inputs = { { press = { KEY, KEY2 } } } },
	[244] = { groups = CROSS, inputs = { { press = { KEY, KEY3 } } } },
	-- The map's own pings at its cursor, an attack and a defend ping: the cross's keys, which the
	-- map leaves to the cross while its key is held.
	[266] = { groups = PLAY, inputs = { { press = { KEY, KEY2 } } } },
	[267] = { groups = PLAY, inputs = { { press = { KEY, KEY3 } } } },
	-- The formation overlay: pick the slot under the pointer (the left button) and move the
	-- pointer with the left stick (up the screen is negative).
	[216] = { groups = FORMATION, inputs = { { press = { MOUSE, 0 } } } },
	[221] = { groups = FORMATION, inputs = { { press = { PAD, LSTICK_X } } } },
	[222] = { groups = FORMATION, inputs = { { press = { PAD, LSTICK_Y }, mul = -1 } } },
	-- Lists of the order overlay, the formation overlay, the support manager and the power-up
	-- display: up and down (the last two read them only while they are open).
	[282] = { groups = { 0, 1, 4, 27, 30, 15 }, helper = true, inputs = { { press = { KEY, UP } }, { press = { PAD, PAD_UP } } } },
	[283] = { groups = { 0, 1, 4, 27, 30, 15 }, helper = true, inputs = { { press = { KEY, DOWN } }, { press = { PAD, PAD_DOWN } } } },
	-- The support manager's unit level and back to its sources, the power-up display's rings.
	[280] = { groups = PLAY, helper = true, inputs = { { press = { KEY, RIGHT } }, { press = { PAD, PAD_RIGHT } } } },
	[281] = { groups = PLAY, helper = true, inputs = { { press = { KEY, LEFT } }, { press = { PAD, PAD_LEFT } } } },
	-- The confirm of the support manager and the power-up display (Enter, the pad's A): its
	-- press-state tracker tells a quick confirm from a held one.
	[255] = { groups = PLAY, helper = true, inputs = { { press = { KEY, RETURN } }, { press = { PAD, PAD_A } } } },
	-- Opens and closes the support manager.
	[279] = { groups = PLAY, inputs = { { press = { KEY, F2 } } } },
	-- Opens and closes the power-up display.
	[277] = { groups = PLAY, inputs = { { press = { KEY, F3 } } } },
	-- The lobby's ready and start (the host starts once everybody is ready); F2 as its help line says.
	[292] = { groups = { 0 }, helper = true, inputs = { { press = { KEY, F2 } }, { press = { PAD, PAD_START } } } },
	-- Push-to-talk: voice goes out while it is held, in the lobby and in play (the grave key).
	[289] = { groups = { 0, 1, 4, 27, 30 }, inputs = { { press = { KEY, GRAVE } } } },
	-- Help in the menus; on the map the next filter.
	[288] = { groups = { 0, 27, 30, 1 }, helper = true, inputs = { { press = { KEY, F1 } } } },
	-- The pointing of the repair and order crosses: a direct axis pair (the left stick), relative
	-- motion (the mouse) and a stick that snaps to the arms (the right stick; down is positive).
	[260] = { groups = POINT, inputs = { { press = { PAD, LSTICK_X } } } },
	[261] = { groups = POINT, inputs = { { press = { PAD, LSTICK_Y }, mul = -1 } } },
	[284] = { groups = POINT, inputs = { { press = { MOUSE, 8 } } } },
	[285] = { groups = POINT, inputs = { { press = { MOUSE, 9 } } } },
	[294] = { groups = POINT, inputs = { { press = { PAD, RSTICK_X } } } },
	[295] = { groups = POINT, inputs = { { press = { PAD, RSTICK_Y }, mul = -1 } } },
}

-- Every other action of the table exists in the play group without default inputs: the control
-- setup or later data give them theirs.
for n = 0, 295 do
	if not Inputs[n] then
		Inputs[n] = { groups = PLAY, inputs = {} }
	end
end
