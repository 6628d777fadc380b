// The names of the window properties the toolkit reads and keeps on windows (SetPropA,
// GetPropA, RemovePropA; a missing property reads 0). Whoever attaches one to a window must use
// the same name, so each is spelt exactly as the toolkit stores it, case and all.
#pragma once

namespace window_property {

// Of a gadget window: its companion window. A compound gadget ("ExplorerGadget") keeps a pointer
// to its inner list view's handle here; a gadget whose companion is an up-down control has its
// notifications taken as gadget events.
inline constexpr char companion[] = "addparam60000";
// Of a scroll-bar control: its page step; 0 or missing means 10.
inline constexpr char page_step[] = "pagestep";

// Of a top-level window: 1 when the four size limits below apply to WM_GETMINMAXINFO.
inline constexpr char size_limits_apply[] = "MINMAXFLAG";
inline constexpr char minimal_width[] = "MINIMALWIDTH";
inline constexpr char minimal_height[] = "MINIMALHEIGHT";
inline constexpr char maximal_width[] = "MAXIMALWIDTH";
inline constexpr char maximal_height[] = "MAXIMALHEIGHT";

// Of a window with a status bar: the status bar's window, told of each WM_SIZE.
inline constexpr char status_bar_window[] = "STATUSBARWINDOW";
// Of a status-bar gadget: its block of fields (std::malloc'ed) and how many fields it holds.
inline constexpr char status_bar_fields[] = "STATUSBARARRAY";
inline constexpr char status_bar_field_count[] = "STATUSBARNUMBERFIELDS";

// Of a compound gadget: the clean-up procedure its release calls with the companion, and its
// inner list view's window.
inline constexpr char compound_free_procedure[] = "EXPLORERLISTFREEPROC";
inline constexpr char compound_list_view[] = "EXPLORERGADGETLISTVIEWWINDOW";

// Of a top-level window: 1 when the next command from a control is a gadget event (set by the
// notification translation, cleared by the event pump).
inline constexpr char notified_command[] = "WM_NOTIFY_Event";
// Of a top-level window: 1 when its button messages make no events.
inline constexpr char panel_events[] = "panelevent";
// Of a top-level window: 1 when the next button press reported by a parent notification is
// swallowed (the event pump clears it).
inline constexpr char swallow_button_press[] = "eventmousebutton";

} // namespace window_property
