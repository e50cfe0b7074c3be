#pragma once

#include <string>

#include "platform/reflect/field_codec.h"

namespace fw {

// A picture asset: scenes name sprites; the content library owns them for the whole run.
struct Sprite {
    static constexpr const char* assetKind = "sprite";
    std::string name;
    std::string file;  // image file it was read from, if any
};

}  // namespace fw
