// The standard streams of a program started with some of them closed.
#pragma once

// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null (read for 0, write for 1
// and 2), so that the next file the program opens does not take its place. Nothing on Windows,
// where a missing standard handle stays missing and no file takes its place.
void open_closed_standard_streams();
