// The standard streams of the console programs (the tournament brain, the replay program), made
// to behave alike on every system: what these programs do differently by platform is all here.
#pragma once

namespace command_line {

// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null (read for 0, write for 1
// and 2), so that the next file the program opens does not take its place. Nothing on Windows,
// where a missing standard handle stays missing and no file takes its place.
void open_closed_standard_streams();

// Puts the standard streams in binary mode on Windows, where the C runtime opens them in text
// mode: lines then end in a line feed alone and input bytes arrive unchanged, as on Linux, so
// that the program reads and writes the same bytes on both. Nothing elsewhere.
void use_binary_standard_streams();

// A reader that has gone away is then seen as a failed write, which the program reports on
// standard error, rather than as a silent death by SIGPIPE (where the system has the signal).
void ignore_broken_pipe_signal();

} // namespace command_line
