/*
 * Reads a picture on the first request for its name and answers from the map afterwards, failed
 * reads included.
 */
#include "platform/render/texture_files.h"

#include <variant>

#include "platform/render/picture_file.h"

namespace fw {

const GlTexture* TextureFiles::get(const std::string& file) {
    if (file.empty()) return nullptr;
    auto found = textures_.find(file);
    if (found == textures_.end()) {
        GlTexture texture;
        const auto read = PictureFile::read(root_ / file);
        if (const auto* picture = std::get_if<Picture>(&read)) texture = GlTexture(*picture);
        found = textures_.emplace(file, std::move(texture)).first;
    }
    // Map nodes stay put, so the pointer survives later insertions.
    return found->second ? &found->second : nullptr;
}

}  // namespace fw
