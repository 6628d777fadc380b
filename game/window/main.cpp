// The entry of the desktop program on Windows (tirrel.exe) and of the page: the game starts
// whatever the command line says, as a program started from the desktop does.
#include "game/window/main_procedure.h"

int main() {
    return run_main_procedure();
}
