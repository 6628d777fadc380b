// The entry of the desktop program.
#include "game/window/main_procedure.h"

int main() {
    return run_main_procedure();
}
