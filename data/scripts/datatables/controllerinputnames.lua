-- Names of the controller's buttons and axes as the control screens show them.

ControllerInputNames = {
	"A", "B", "X", "Y", "LB", "RB", "Back", "Start", "LS", "RS",
}
