-- Shaders the renderer loads at start-up, before the first frame.

FileNames = {
	"gui/gui.shfx",
	"common/solid.shfx",
	"postprocess/copy.shfx",
}
