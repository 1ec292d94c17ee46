#!/usr/bin/env bash
# Writes the particle texture atlas of the demo: one picture of mktex's soft "puff" pattern and the
# atlas text that names it as the first (and only) smoke frame, "puff000", and as the tracers'
# pictures: the ribbon "cloud_snake" (soft across, repeating along), the round's tail "tr_bullet"
# and its glow "tr_glow_add".
# Usage: tools/particles/make-particle-data.sh [BUILD_FOLDER]   (default build/test)
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/test}"
out=data/particles/textures
mkdir -p "$out"
"$build/tools/mktex" puff 128 128 "$out/atl_all.dds" --mips
cat > "$out/atl_all.ats" <<'ATLAS'
TextureAtlas atl_all.dds
{
	TextureItem particles/puff000
	{
		Param U1 0
		Param V1 0
		Param U2 1
		Param V2 1
	}
	TextureItem particles/cloud_snake
	{
		Param U1 0
		Param V1 0
		Param U2 1
		Param V2 1
	}
	TextureItem particles/tr_bullet
	{
		Param U1 0
		Param V1 0
		Param U2 1
		Param V2 1
	}
	TextureItem particles/tr_glow_add
	{
		Param U1 0
		Param V1 0
		Param U2 1
		Param V2 1
	}
}
ATLAS
