-- The fonts: the project's pixel font, drawn by tools/gui (mkfont) into pixel.tga with its glyph
-- file pixel.fnt. "Main" is the font of every screen; "Big" draws the same glyphs half as large again.
Fonts = {
	Main = {
		scale_ratio = 1.0,
		alphatexturescale = 1.0,
		uppercase_only = false,
		datafiles = { { Data = "pixel.fnt", GFX = "pixel.tga", AlphaTexture = "white.tga" } },
	},
	Big = {
		scale_ratio = 1.5,
		datafiles = { { Data = "pixel.fnt", GFX = "pixel.tga", AlphaTexture = "white.tga" } },
	},
}
