// Generated textures on the GPU.
#include "platform/gl/texture_cache.h"

#include <algorithm>

#include "platform/gl/mip_chain.h"
#include "platform/log.h"

namespace platform::gl {
namespace {

/// A texture of `image` and its smaller levels (made here, not by the driver: see mip_chain.h).
GLuint upload(const Bitmap& image) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // The image itself is level 0, so the smaller ones count from 1. Filters are left to sample(),
    // which has to follow for each new texture.
    GLint level = 0;
    for (const Bitmap& smaller : mipChain(image))
        glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, smaller.width, smaller.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, smaller.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return id;
}

}  // namespace

// Entries for unknown names share the white texture's id, so they are passed over and it is
// deleted once, at the end.
TextureCache::~TextureCache() {
    for (auto& [name, e] : entries_)
        if (e.id && e.id != white_.id) glDeleteTextures(1, &e.id);
    if (white_.id) glDeleteTextures(1, &white_.id);
}

void TextureCache::sample(const Entry& e) const {
    glBindTexture(GL_TEXTURE_2D, e.id);
    const bool mips = filtering_ != TextureFiltering::Bilinear;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Never past the last level: a texture without its base level samples black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, std::min(mipDrop_, e.levels - 1));
    // The limit stays 1 without the extension, and the parameter is then not touched. Otherwise it
    // is set back to 1 for other filterings, since a texture keeps what an earlier preset gave it.
    if (maxAnisotropy_ > 1)
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                        filtering_ == TextureFiltering::Anisotropic ? std::min(8.f, maxAnisotropy_) : 1.f);
}

// A name already known costs a lookup and binds nothing, while making a texture leaves it bound to
// the active unit. The reference stays valid as the map grows.
const TextureCache::Entry& TextureCache::get(const std::string& name) {
    if (!white_.id) {
        white_.id = upload(Bitmap(1, 1));
        sample(white_);
    }
    if (name.empty()) return white_;
    auto it = entries_.find(name);
    if (it != entries_.end()) return it->second;
    // Starts as a copy of the white entry, so a name with no generator is stored with the white
    // texture and is neither tried nor logged again.
    Entry e = white_;
    if (auto generated = generatedTexture(name)) {
        e.id = upload(generated->image);
        e.layout = generated->layout;
        // Counts the halvings of the longer side down to 1: 256 x 64 gives 8, so 9 levels.
        // sample() needs the count to limit the base level.
        for (int side = std::max(generated->image.width, generated->image.height); side > 1; side /= 2) ++e.levels;
        sample(e);
    } else {
        logWarning("Render", "no texture \"" + name + "\": drawn in its material's colour");
    }
    return entries_.emplace(name, e).first->second;
}

bool TextureCache::makeNext() {
    for (std::string_view name : generatedTextureNames()) {
        // Failed names have entries too, so each call moves on.
        if (entries_.count(std::string(name))) continue;
        get(std::string(name));
        return true;
    }
    return false;
}

void TextureCache::applyQuality(const QualityPreset& preset) {
    // The first call always goes through, even if the preset matches the defaults, because the
    // anisotropy limit is read only below.
    if (qualityKnown_ && preset.filtering == filtering_ && preset.textureMipDrop == mipDrop_) return;
    qualityKnown_ = true;
    filtering_ = preset.filtering;
    mipDrop_ = std::max(0, preset.textureMipDrop);
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy_);
    for (auto& [name, e] : entries_)
        if (e.id != white_.id) sample(e);
    if (white_.id) sample(white_);
}

}  // namespace platform::gl
