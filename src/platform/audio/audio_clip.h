#pragma once

#include <string>

#include "platform/reflect/field_codec.h"

namespace fw {

// A sound asset: a named clip with its length. Scenes refer to clips by name; the content library
// owns them for the whole run.
struct AudioClip {
    std::string name;
    float length = 0.0f;
    std::string file;  // the WAV file it was read from, if any
};

template <>
struct FieldCodec<const AudioClip*> {
    static constexpr const char* name = "sound";
    static void read(const nlohmann::json& v, const AudioClip*& out, ReferenceResolver* resolver) {
        if (v.is_null()) {
            out = nullptr;
            return;
        }
        if (!resolver) throw FieldError("a sound inside a scene", jsonKind(v));
        out = static_cast<const AudioClip*>(resolver->asset("sound", v));
    }
    static nlohmann::json write(const AudioClip* clip) { return clip ? nlohmann::json(clip->name) : nullptr; }
};

}  // namespace fw
