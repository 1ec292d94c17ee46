-- The demo's cloud classes. Type 0 (the default) is a particle cloud: puffs scattered inside the
-- spheres of "Mesh" (written by tools/cloud, mkclouds), drawn with "Texture"; ParticleMultiplier x
-- 1000 placement attempts are made per sphere. The scene's hidden "Cloud" records name these
-- classes by their "cloudclass" property.
CloudClass = {
	CloudSmall = { CloudType = 0, Mesh = "clouds/cloud_small.msph", Texture = "cloud_puff.tga", ParticleMultiplier = 0.15 },
	CloudMedium = { CloudType = 0, Mesh = "clouds/cloud_medium.msph", Texture = "cloud_puff.tga", ParticleMultiplier = 0.12 },
	CloudBig = { CloudType = 0, Mesh = "clouds/cloud_big.msph", Texture = "cloud_puff.tga", ParticleMultiplier = 0.1 },
}
