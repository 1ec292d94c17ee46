-- The commanded ship's instruments in the bottom right corner: the engine telegraph's stick (it turns
-- about its foot, 135 degrees at full ahead), the rudder needle, the speed in knots, the counter of
-- planes, troop boats or plane mounts with its icon, the torpedo counter and the formation relation.
local Square = { { Texture = "common/white" } }

-- Ten digit frames (0 to 9).
local Digits = {}
for digit = 0, 9 do
	Digits[digit + 1] = { Texture = "common/digit_" .. digit }
end

local function Digit(x, y)
	return {
		Pos = { x, y, -20 },
		Size = { 0.016, 0.03 },
		WideScreenAlign = "Right",
		Color = { 0.9, 0.95, 1, 0.9 },
		States = Digits,
	}
end

GuiScreen = {
	Priority = 500,
	RenderOrder = 50,

	ship_dial_Icon = {
		Pos = { 0.83, 0.78, -10 },
		Size = { 0.12, 0.16 },
		WideScreenAlign = "Right",
		Color = { 0.1, 0.15, 0.2, 0.6 },
		States = { { Texture = "common/circle" } },
	},
	ship_stick_Icon = {
		Pos = { 0.886, 0.79, -20 },
		Size = { 0.008, 0.07 },
		Pivot = { 0.5, 1 },
		WideScreenAlign = "Right",
		Color = { 1, 0.85, 0.3, 1 },
		States = Square,
	},
	ship_dir_Icon = {
		Pos = { 0.887, 0.885, -20 },
		Size = { 0.006, 0.05 },
		Pivot = { 0.5, 0 },
		WideScreenAlign = "Right",
		Color = { 0.4, 0.9, 1, 1 },
		States = Square,
	},
	ship_speed_num1_Icon = Digit(0.955, 0.8),
	ship_speed_num2_Icon = Digit(0.973, 0.8),
	-- Frames: 0 planes, 1 troop boats, 2 plane mounts.
	ship_recon_Icon = {
		Pos = { 0.76, 0.8, -20 },
		Size = { 0.03, 0.04 },
		WideScreenAlign = "Right",
		Visible = false,
		States = { { Texture = "common/plane" }, { Texture = "common/boat" }, { Texture = "common/mount" } },
	},
	ship_recon_num1_Icon = Digit(0.794, 0.805),
	ship_recon_num2_Icon = Digit(0.812, 0.805),
	ship_torpedo_Icon = {
		Pos = { 0.76, 0.86, -20 },
		Size = { 0.03, 0.04 },
		WideScreenAlign = "Right",
		Color = { 0.8, 0.8, 0.8, 1 },
		Visible = false,
		States = { { Texture = "common/torpedo" } },
	},
	ship_torpedo_num1_Icon = Digit(0.794, 0.865),
	ship_torpedo_num2_Icon = Digit(0.812, 0.865),
	-- Frames: 0 the formation's leader, 1 a follower.
	ship_relation_Icon = {
		Pos = { 0.955, 0.88, -20 },
		Size = { 0.03, 0.04 },
		WideScreenAlign = "Right",
		Visible = false,
		States = { { Texture = "common/leader" }, { Texture = "common/follower" } },
	},
}
