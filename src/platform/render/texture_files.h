#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/render/gl_texture.h"

namespace fw {

// Picture files below the content folder ("models/textures/stripes.png") as GL textures, each read
// once as PictureFile reads it; a file that cannot be read stays without a texture.
class TextureFiles {
public:
    explicit TextureFiles(std::filesystem::path root) : root_(std::move(root)) {}

    // Null for an empty name or an unreadable file.
    const GlTexture* get(const std::string& file);

private:
    std::filesystem::path root_;
    std::map<std::string, GlTexture> textures_;
};

}  // namespace fw
