// libFuzzer target: any bytes as a run script. Parsing gives commands or errors with line numbers and
// never crashes or hangs.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game_types.h"
#include "run_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RunScript::parse(std::string_view(reinterpret_cast<const char*>(data), size), gameTypes());
    return 0;
}
