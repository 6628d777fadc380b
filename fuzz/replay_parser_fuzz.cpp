// The replay script's parser on any bytes: it never fails, its messages stay short, and what
// it accepts reads back the same from the commands' plain form.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "replay/replay_session.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

std::string plain(const ReplayAction& action) {
    switch (action.kind) {
    case ReplayAction::Kind::click:
        return "click " + std::to_string(action.first) + " " + std::to_string(action.second);
    case ReplayAction::Kind::menu:
        return "menu " + std::to_string(action.first);
    case ReplayAction::Kind::close:
        return "close";
    case ReplayAction::Kind::show:
        return "show";
    case ReplayAction::Kind::key:
        for (const ReplayKey& key : replay_keys()) {
            if (static_cast<int32_t>(key.virtual_key) == action.first &&
                (key.control ? 1 : 0) == action.second)
                return std::string("key ") + key.name;
        }
        return "key ?"; // refused when read again: no key was parsed as this
    }
    return "";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    const ReplayScript script = parse_replay_script(input);
    if (!script.error.empty()) {
        require(script.actions.empty());
        require(script.error.size() < 400); // the line is quoted short, whatever its length
        require(script.error.starts_with("line "));
        return 0;
    }
    require(script.actions.size() <= max_replay_actions);
    for (const ReplayAction& action : script.actions) {
        const ParsedLine again = parse_replay_line(plain(action));
        require(again.kind == ParsedLine::Kind::action);
        require(again.action.kind == action.kind && again.action.first == action.first &&
                again.action.second == action.second);
    }
    return 0;
}
