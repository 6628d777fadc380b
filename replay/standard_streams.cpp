// Descriptors 0, 1 and 2 closed at start are opened on /dev/null.
#include "replay/standard_streams.h"

#ifdef _WIN32

void open_closed_standard_streams() {}

#else

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

void open_closed_standard_streams() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
        // open takes the lowest free descriptor, which is this one: the lower ones are open.
        const int opened = open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
        if (opened != descriptor && opened >= 0) {
            dup2(opened, descriptor);
            close(opened);
        }
    }
}

#endif
