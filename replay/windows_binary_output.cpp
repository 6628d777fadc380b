// Puts the standard streams of a Windows console program in binary mode before main runs, so
// its lines end in a line feed alone and its output is byte for byte the Linux program's.
#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace {

const bool streams_binary = [] {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    return true;
}();

} // namespace
