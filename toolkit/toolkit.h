// The window toolkit as its users see it: gadgets named by numbers, their text and colours,
// menus, top-level windows and the event pump. The game includes this header only.
#pragma once

#include "win32/win32_api.h"

#include "toolkit/colours.h"
#include "toolkit/control_classes.h"
#include "toolkit/event_pump.h"
#include "toolkit/gadget_registration.h"
#include "toolkit/gadget_windows.h"
#include "toolkit/menus.h"
#include "toolkit/notifications.h"
#include "toolkit/registry.h"
#include "toolkit/text_gadgets.h"
#include "toolkit/top_windows.h"
#include "toolkit/window_procedure.h"
