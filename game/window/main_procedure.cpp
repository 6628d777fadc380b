// The main procedure: common controls, the one game record, the game.
#include "game/window/main_procedure.h"

#include "game/rules/tirrel.h"
#include "win32/win32_api.h"

int run_main_procedure() {
    InitCommonControls();
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls; // 8
    controls.dwICC = ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);

    // The one game record, zero-filled, for the whole run.
    Tirrel game{};
    game.GUI();
    return 0;
}
