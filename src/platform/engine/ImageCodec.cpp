/*
 * Turns image files held in memory into four-channel textures and back through the stb libraries.
 * Decode gives null when the input is empty, too long, of a refused size or unreadable; the
 * encoders give an empty vector for a texture with a side outside 1 to kMaxSide.
 */
#include "platform/engine/ImageCodec.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace Kelvo::Platform::ImageCodec {
namespace {

// The PNG and JPEG writers may call this many times for one image, so each chunk goes on the end
// of the vector passed as context.
void Append(void* context, void* data, int size) {
    auto& out = *static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

bool Encodable(const Texture2D& t) {
    return t.width() > 0 && t.height() > 0 && t.width() <= kMaxSide && t.height() <= kMaxSide;
}

} // namespace

std::shared_ptr<Texture2D> Decode(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX))
        return nullptr;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // The header first, so a hostile size is refused before any pixel is allocated.
    if (!stbi_info_from_memory(data, length, &w, &h, &channels) || w <= 0 || h <= 0 || w > kMaxSide ||
        h > kMaxSide)
        return nullptr;
    // The final 4 forces four channels per pixel whatever the file holds; `channels` still
    // receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!pixels)
        return nullptr;
    auto texture = std::make_shared<Texture2D>(w, h);
    std::memcpy(texture->pixels().data(), pixels, texture->pixels().size());
    // The buffer belongs to stb and is released only after its pixels have been copied.
    stbi_image_free(pixels);
    return texture;
}

std::vector<std::uint8_t> EncodePng(const Texture2D& texture) {
    std::vector<std::uint8_t> out;
    // The last PNG argument is the row stride in bytes: 100 pixels across give 400.
    if (Encodable(texture))
        stbi_write_png_to_func(Append, &out, texture.width(), texture.height(), 4, texture.pixels().data(),
                               texture.width() * 4);
    return out;
}

// Quality is clamped, so 0 encodes as 1 and 250 as 100. JPEG has no alpha, so that channel is
// lost.
std::vector<std::uint8_t> EncodeJpeg(const Texture2D& texture, int quality) {
    std::vector<std::uint8_t> out;
    if (Encodable(texture))
        stbi_write_jpg_to_func(Append, &out, texture.width(), texture.height(), 4, texture.pixels().data(),
                               std::clamp(quality, 1, 100));
    return out;
}

} // namespace Kelvo::Platform::ImageCodec
