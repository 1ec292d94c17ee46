-- How destroyed planes come apart, as pairs {first, second}: the delay in seconds of a delayed
-- explosion, the delay before a shot-down plane's engine catches fire, and the numbers of
-- break-ups under way at which planes still explode always and no longer at all.
ExplosionExplosionDelay = { 2, 4 }
DeadEngineFireDelay = { 1, 3 }
MaxExplosionNum = { 4, 8 }
