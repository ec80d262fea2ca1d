/*
 * A null or empty path stops before the engine is called; after that a texture comes straight from
 * the resource loader, or from decoded bytes, which then carry the path as the texture's name.
 */
#include "puzzle/LoadResourceService.h"

#include "platform/engine/ImageCodec.h"
#include "platform/engine/Resources.h"

namespace Kelvo {

std::shared_ptr<Platform::Texture2D> LoadResourceModule::LoadTexture2D(const char* path) {
    if (!path || !*path)
        return nullptr;
    return Platform::Resources::LoadTexture(path);
}

std::shared_ptr<Platform::Texture2D> LoadBytesResourceModule::LoadTexture2D(const char* path) {
    if (!path || !*path)
        return nullptr;
    const auto bytes = Platform::Resources::LoadBytes(path);
    if (!bytes)
        return nullptr;
    auto texture = Platform::ImageCodec::Decode(*bytes);
    if (texture)
        texture->name = path;
    return texture;
}

} // namespace Kelvo
