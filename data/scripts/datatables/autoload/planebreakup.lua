-- How destroyed planes come apart, as pairs {first, second}: the delay in seconds of a delayed
-- explosion, the delay before a shot-down plane's engine catches fire, and the numbers of
-- break-ups under way at which planes still explode always and no longer at all.
ExplosionExplosionDelay = { 2, 4 }
DeadEngineFireDelay = { 1, 3 }
MaxExplosionNum = { 4, 8 }

-- The plane-part classes a break-up throws, each with its weights for the burst of a small plane,
-- of a large plane and for the single pieces a damaged plane sheds, and the most pieces of the
-- class in a small and a large burst (the two tables pair by order).
PlanePartClassWeights = { Wing = { 2, 3, 1 }, TailPlane = { 1, 2, 2 } }
PlanePartClassMaxNum = { Wing = { 2, 4 }, TailPlane = { 1, 2 } }
-- Pieces in the burst of a small and of a large plane, and the radius they appear in.
SmallPlanePartCount = { 2, 4 }
LargePlanePartCount = { 4, 8 }
PlanePartBornRange = { 3, 8 }
-- The base chance that a destroyed plane explodes (the player's, the others'), scaled between the
-- near and far depths in front of the camera.
ExplosionChance = { 0.5, 0.3 }
ExplosionChanceDistRange = { 100, 2000 }
ExplosionChanceDistMul = { 1, 0.2 }
-- Seconds between the single pieces a damaged plane sheds.
SinglePartBornTime = { 2, 6 }
