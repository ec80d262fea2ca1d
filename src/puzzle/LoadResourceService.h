#pragma once
// Image loading for whoever needs a picture from the assets (no game path does today). Both
// implementations answer null for a null or empty path and for anything they cannot load, and never
// throw; each call gives the caller its own reference, so nothing here holds a texture alive.
#include "platform/engine/Texture.h"

#include <memory>
#include <string>

namespace Kelvo {

class ILoadResourceService {
public:
    virtual ~ILoadResourceService() = default;
    virtual std::shared_ptr<Platform::Texture2D> LoadTexture2D(const char* path) = 0;
};

// The image resource at the path, through the engine's resource loader.
class LoadResourceModule final : public ILoadResourceService {
public:
    std::shared_ptr<Platform::Texture2D> LoadTexture2D(const char* path) override;
};

// The raw-bytes resource at the path, decoded into a new texture of the picture's size. Null also
// when there is no raw-bytes resource there (another kind of resource does not count) or its bytes
// are no picture.
class LoadBytesResourceModule final : public ILoadResourceService {
public:
    std::shared_ptr<Platform::Texture2D> LoadTexture2D(const char* path) override;
};

} // namespace Kelvo
