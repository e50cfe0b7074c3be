#pragma once

#include <string>

#include "platform/reflect/field_codec.h"

namespace fw {

// A picture asset: scenes name sprites; the content library owns them for the whole run.
struct Sprite {
    std::string name;
    std::string file;  // image file it was read from, if any
};

template <>
struct FieldCodec<const Sprite*> {
    static constexpr const char* name = "sprite";
    static void read(const nlohmann::json& v, const Sprite*& out, ReferenceResolver* resolver) {
        if (v.is_null()) {
            out = nullptr;
            return;
        }
        if (!resolver) throw FieldError("a sprite inside a scene", jsonKind(v));
        out = static_cast<const Sprite*>(resolver->asset("sprite", v));
    }
    static nlohmann::json write(const Sprite* sprite) {
        return sprite ? nlohmann::json(sprite->name) : nullptr;
    }
};

}  // namespace fw
