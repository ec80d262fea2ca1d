#pragma once
// The few cryptographic primitives the game needs, over the system's crypto library. Game code uses
// these and never includes that library's headers itself.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Kelvo::Platform::Crypto {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kAes256KeySize = 32;
inline constexpr std::size_t kAesBlockSize = 16;
using Aes256Key = std::array<std::uint8_t, kAes256KeySize>;
using AesIv = std::array<std::uint8_t, kAesBlockSize>;

// Views text as the bytes it is made of (UTF-8 for the game's strings).
inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// MD5 digest as 32 lower-case hexadecimal characters.
std::string Md5Hex(std::span<const std::uint8_t> data);
inline std::string Md5Hex(std::string_view text) {
    return Md5Hex(AsBytes(text));
}

// AES-256-CBC with PKCS#7 padding. Encryption only fails when the library does (logged; empty result).
// Decryption answers nullopt when the input is not whole blocks or the padding is wrong.
Bytes Aes256CbcEncrypt(std::span<const std::uint8_t> plain, const Aes256Key& key, const AesIv& iv);
std::optional<Bytes> Aes256CbcDecrypt(std::span<const std::uint8_t> cipher, const Aes256Key& key,
                                      const AesIv& iv);

// PBKDF2 with HMAC-SHA1; `length` bytes of derived key material.
Bytes Pbkdf2HmacSha1(std::string_view passPhrase, std::span<const std::uint8_t> salt, int iterations,
                     std::size_t length);

// Standard Base64 alphabet with '=' padding, no line breaks. Decoding is strict: a length that is not a
// multiple of four, a character outside the alphabet (whitespace included) or misplaced padding answers
// nullopt.
std::string Base64Encode(std::span<const std::uint8_t> data);
std::optional<Bytes> Base64Decode(std::string_view text);

} // namespace Kelvo::Platform::Crypto
