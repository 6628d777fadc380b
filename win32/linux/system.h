// System services (system.cpp) the other files of the subset use.
#pragma once

#include "win32/win32_api.h"

namespace subset {

// Sets the thread's last-error number, as SetLastError does.
void set_last_error(DWORD error);

} // namespace subset
