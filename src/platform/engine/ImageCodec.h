#pragma once
// PNG and JPEG to pixels and back. Decoding never trusts its input: anything that is not a whole
// image of a sane size gives none, never a crash.
#include "platform/engine/Texture.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Kelvo::Platform::ImageCodec {

// Larger pictures are refused rather than decoded into gigabytes.
inline constexpr int kMaxSide = 8192;

std::shared_ptr<Texture2D> Decode(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodePng(const Texture2D& texture);
// quality 1..100
std::vector<std::uint8_t> EncodeJpeg(const Texture2D& texture, int quality = 90);

} // namespace Kelvo::Platform::ImageCodec
