// The entry of the page (Emscripten builds only): the game, as on the desktop, with its
// description published to the page's accessible elements beside the canvas.
#include "game/window/main_procedure.h"
#include "game/window/page_description.h"

int main() {
    set_description_calls(page_description);
    return run_main_procedure();
}
