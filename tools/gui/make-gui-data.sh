#!/bin/sh
# Writes the GUI's generated data from the tools built in <build folder>: the English text tables,
# the pixel font with its glyph file, the common atlas picture and textures, and the front end's
# German texts, background picture and mission pictures.
# usage: tools/gui/make-gui-data.sh <build folder>
set -e
build=${1:?usage: make-gui-data.sh <build folder>}
root=$(cd "$(dirname "$0")/../.." && pwd)
data="$root/data"
"$build/tools/mklan" "$root/tools/gui/texts/english.txt" "$data/lockit/english.lan"
"$build/tools/mklan" "$root/tools/gui/texts/german.txt" "$data/lockit/german.lan"
mkdir -p "$data/fonts"
"$build/tools/mkfont" "$data/fonts/pixel.tga" "$data/fonts/pixel.fnt" 2
mkdir -p "$data/interface/textures/common" "$data/data/interface/textures"
"$build/tools/mktex" guiatlas 128 128 "$data/interface/textures/common.tga"
"$build/tools/mktex" white 8 8 "$data/data/interface/textures/whiteGui.tga"
"$build/tools/mktex" clear 8 8 "$data/interface/textures/common/transparent.tga"
# What the binoculars leave of the view.
"$build/tools/mktex" binoculars 128 64 "$data/interface/textures/common/binoculars.tga"
# The achievements' cards lie on it.
"$build/tools/mktex" white 8 8 "$data/interface/textures/common/whiteGui.tga"
"$build/tools/mktex" white 8 8 "$data/fonts/white.tga"
mkdir -p "$data/interface/textures/frontend" "$data/interface/textures/missions"
"$build/tools/mktex" frontend 512 256 "$data/interface/textures/frontend/background.tga"
"$build/tools/mktex" sky_a 128 128 "$data/interface/textures/missions/demo01.tga"
"$build/tools/mktex" sky_b 128 128 "$data/interface/textures/missions/demo02.tga"
# The support manager's class pictures and demo01's radar shot, which its minimap cuts to the
# scene's map area.
mkdir -p "$data/interface/textures/gui/units" "$data/interface/textures/gui/radarshots"
"$build/tools/mktex" pictogram_plane 64 64 "$data/interface/textures/gui/units/fighter.tga"
"$build/tools/mktex" pictogram_torpedoplane 64 64 "$data/interface/textures/gui/units/torpedobomber.tga"
"$build/tools/mktex" pictogram_boat 64 64 "$data/interface/textures/gui/units/destroyer.tga"
# Its pictures of where a group's units come from: a yard, a carrier, an airfield, both.
for base in base_yard base_carrier base_airfield base_yard_airfield; do
	"$build/tools/mktex" "$base" 64 64 "$data/interface/textures/gui/units/$base.tga"
done
# The power-up display's pictures of the demo's three power-ups.
mkdir -p "$data/interface/textures/gui/powerups"
"$build/tools/mktex" powerup_escort 64 64 "$data/interface/textures/gui/powerups/escort_destroyer.tga"
"$build/tools/mktex" powerup_steam 64 64 "$data/interface/textures/gui/powerups/full_steam.tga"
"$build/tools/mktex" powerup_gunnery 64 64 "$data/interface/textures/gui/powerups/gunnery_school.tga"
# The lobby's and the order of battle's picture for "no unit".
mkdir -p "$data/interface/textures/fe/lobby"
"$build/tools/mktex" nounit 64 64 "$data/interface/textures/fe/lobby/unlock_disabled.tga"
# The single game's radar shots: the demo island from its height function, for the minimap of each
# scene on that island.
for scene in demo01 demo02 demo03; do
	"$build/tools/mktex" islandradar 512 512 "$data/interface/textures/gui/radarshots/$scene.dds" --dxt1
done
# demo01's radar shots of the multiplayer menus, one per game mode and island-capture size.
for suffix in C D E ICH ICL ICM ICS S; do
	"$build/tools/mktex" radarshot 128 128 "$data/interface/textures/gui/radarshots/demo01_$suffix.tga"
done
# The map's order arrows: the computer's dashed, the player's and his side's solid.
mkdir -p "$data/interface/textures/gui/map"
"$build/tools/mktex" maparrow_dashed 64 16 "$data/interface/textures/gui/map/arrow_ai.tga"
"$build/tools/mktex" maparrow 64 16 "$data/interface/textures/gui/map/arrow_other.tga"
"$build/tools/mktex" maparrow 64 16 "$data/interface/textures/gui/map/arrow_actunit.tga"
# The libraries' movie pictures (their cards show them before a movie plays).
mkdir -p "$data/interface/textures/fe/movies"
"$build/tools/mktex" sky_a 128 128 "$data/interface/textures/fe/movies/JP_intro.tga"
"$build/tools/mktex" sky_b 128 128 "$data/interface/textures/fe/movies/JP_outro.tga"
"$build/tools/mktex" sky_c 128 128 "$data/interface/textures/fe/movies/US_intro.tga"
"$build/tools/mktex" frontend 128 128 "$data/interface/textures/fe/movies/US_outro.tga"
# The naval academy's chart, under each lesson's preview movie.
mkdir -p "$data/interface/textures/fe/tutorials"
"$build/tools/mktex" radarshot 128 128 "$data/interface/textures/fe/tutorials/chart.tga"
# The multiplayer mode selector's chart of each game mode.
mkdir -p "$data/interface/textures/fe/modes"
for mode in escort siege competitive duel island any; do
	"$build/tools/mktex" "chart_$mode" 128 128 "$data/interface/textures/fe/modes/$mode.tga"
done
# The two nose-art emblems the lobby offers, one a side: the sides' roundels.
mkdir -p "$data/models/textures/noseart"
"$build/tools/mktex" roundel_own 64 64 "$data/models/textures/noseart/eagle.dds" --dxt1 --mips
"$build/tools/mktex" roundel_enemy 64 64 "$data/models/textures/noseart/tiger.dds" --dxt1 --mips
