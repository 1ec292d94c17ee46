#!/usr/bin/env bash
# Writes the particle texture atlas of the demo: one picture of mktex's soft "puff" pattern and the
# atlas text that names it as the first (and only) smoke frame, "puff000".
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
}
ATLAS
