-- Names of controller inputs by the controller's name ("GameController" for a pad read as an XInput
-- pad, else the product name), key number to text.

ControllerInputNames = {
	GameController = {
		[0] = "^FE.opt_button_a",
		[1] = "^FE.opt_button_b",
		[2] = "^FE.opt_button_x",
		[3] = "^FE.opt_button_y",
		[14] = "^FE.opt_button_start",
		[15] = "^FE.opt_button_back",
	},
}
