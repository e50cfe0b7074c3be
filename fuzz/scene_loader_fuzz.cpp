// libFuzzer target: any bytes as a scene file, checked with the bundled prefabs and assets. Whatever
// the bytes hold, checking gives faults and returns; it never crashes, hangs or grows without bound.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "bundled_content.h"
#include "game_types.h"
#include "platform/content/content_library.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::unique_ptr<fw::ContentLibrary> content =
        fw::ContentLibrary::load(BundledContent::folder(), gameTypes());
    content->checkSceneText("fuzzed.json", std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
