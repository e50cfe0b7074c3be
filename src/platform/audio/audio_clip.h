#pragma once

#include <string>

#include "platform/reflect/field_codec.h"

namespace fw {

// A sound asset: a named clip with its length. Scenes refer to clips by name; the content library
// owns them for the whole run.
struct AudioClip {
    static constexpr const char* assetKind = "sound";
    std::string name;
    float length = 0.0f;
    std::string file;  // the WAV file it was read from, if any
};

}  // namespace fw
