// The main procedure, shared unchanged by every program that runs the game: the desktop
// program on each platform and the replay program.
#pragma once

// Initialises the common controls, creates the one game record and runs the game until its
// window is closed. Returns the process's exit code, 0; the program entry returns it.
int run_main_procedure();
