-- The logo movies played one after the other before the title, as file system names.
Logos = {
	"movies/demo_logo.bik",
}
