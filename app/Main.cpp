// Process entry of the game. Until the application object exists it only reports the version.
#include <cstdio>

int main(int argc, char** argv) {
    std::printf("vardeck %s\n", VARDECK_VERSION);
    return 0;
}
