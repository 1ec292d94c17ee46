-- Helpers every game script may use; the script host runs this file before any other.

function Clamp(value, low, high)
	if value < low then return low end
	if value > high then return high end
	return value
end

function Lerp(a, b, t)
	return a + (b - a) * t
end

function TableCount(t)
	local n = 0
	for _ in pairs(t) do n = n + 1 end
	return n
end
