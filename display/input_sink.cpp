// The input sink: the one function, set by the subset, that every backend reports events to.
#include "display/display.h"

namespace {
DisplayInputSink input_sink = nullptr;
} // namespace

void display_set_input_sink(DisplayInputSink sink) {
    input_sink = sink;
}

void display_report(const DisplayEvent& event) {
    if (input_sink != nullptr) input_sink(event);
}
