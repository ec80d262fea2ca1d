/*
 * Wraps OpenSSL's EVP calls in value types, each call standing alone with no state kept between
 * calls. Both AES directions share RunCipher, which reports failure as nullopt. The functions that
 * produce digests, keys, ciphertext or Base64 log a failure and return an empty result, while the
 * two decoders answer nullopt without logging, leaving the caller to decide what bad input means.
 */
#include "platform/crypto/Crypto.h"

#include "platform/engine/Log.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace Kelvo::Platform::Crypto {
namespace {

// Frees the context on each way out of RunCipher, the early returns included.
struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;

// Runs one whole AES-256-CBC pass; nullopt when the library refuses (for decryption: bad padding).
std::optional<Bytes> RunCipher(std::span<const std::uint8_t> input, const Aes256Key& key, const AesIv& iv,
                               bool encrypt) {
    // The library takes lengths as int; keeping one block in reserve lets the padded output length
    // fit too.
    if (input.size() > static_cast<std::size_t>(INT_MAX) - kAesBlockSize)
        return std::nullopt;
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx ||
        EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Padding adds 1 to 16 bytes, so a plaintext of 16 bytes grows to 32. One spare block covers
    // the worst case in either direction.
    Bytes out(input.size() + kAesBlockSize);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        return std::nullopt;
    int tail = 0;
    // The last block goes right behind what the update wrote: for 20 bytes of plaintext the update
    // writes 16 and this call 16 more. When decrypting, this is where the padding is checked.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1)
        return std::nullopt;
    // Cuts the spare room off; decrypting the 32 bytes of that example leaves 20.
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(tail));
    return out;
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

std::string Md5Hex(std::span<const std::uint8_t> data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &size, EVP_md5(), nullptr) != 1) {
        Debug::LogError("MD5 digest failed");
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        // High half first, so the byte 0xAF becomes "af".
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0f]);
    }
    return hex;
}

Bytes Aes256CbcEncrypt(std::span<const std::uint8_t> plain, const Aes256Key& key, const AesIv& iv) {
    auto out = RunCipher(plain, key, iv, true);
    if (!out) {
        Debug::LogError("AES encryption failed");
        return {};
    }
    return std::move(*out);
}

std::optional<Bytes> Aes256CbcDecrypt(std::span<const std::uint8_t> cipher, const Aes256Key& key,
                                      const AesIv& iv) {
    // Padded ciphertext has at least one block and no partial ones, so lengths such as 0 or 20 are
    // refused before the library is called.
    if (cipher.empty() || cipher.size() % kAesBlockSize != 0)
        return std::nullopt;
    return RunCipher(cipher, key, iv, false);
}

Bytes Pbkdf2HmacSha1(std::string_view passPhrase, std::span<const std::uint8_t> salt, int iterations,
                     std::size_t length) {
    Bytes out(length);
    // The size checks must stay ahead of the call: || stops at the first true operand, so the
    // casts to int run only on values that fit.
    if (passPhrase.size() > static_cast<std::size_t>(INT_MAX) ||
        salt.size() > static_cast<std::size_t>(INT_MAX) || length > static_cast<std::size_t>(INT_MAX) ||
        PKCS5_PBKDF2_HMAC(passPhrase.data(), static_cast<int>(passPhrase.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha1(), static_cast<int>(length),
                          out.data()) != 1) {
        Debug::LogError("PBKDF2 key derivation failed");
        return {};
    }
    return out;
}

std::string Base64Encode(std::span<const std::uint8_t> data) {
    // Every 3 bytes become 4 characters, so the limit is set on the input to keep the output
    // length within int.
    if (data.size() > static_cast<std::size_t>(INT_MAX) / 4 * 3) {
        Debug::LogError("Base64 input too large");
        return {};
    }
    // Rounds up to whole groups: 5 bytes make 2 groups, 8 characters plus the NUL, so 9 are
    // allocated and the resize below drops the last.
    std::string out(4 * ((data.size() + 2) / 3) + 1, '\0'); // the library writes a terminating NUL
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                                  static_cast<int>(data.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    // Counts at most two trailing '=': 2 for "QQ==", 1 for "QUI=". An '=' anywhere else falls into
    // the loop below and fails the alphabet test.
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        if (!IsBase64Char(text[i]))
            return std::nullopt;
    }
    // Empty text is valid and gives an empty value, which callers can tell apart from nullopt.
    if (text.empty())
        return Bytes{};
    if (text.size() > static_cast<std::size_t>(INT_MAX))
        return std::nullopt;
    // Validated above, so the library's block decoder sees no whitespace; it counts padding as zero bytes.
    Bytes out(text.size() / 4 * 3);
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0 || static_cast<std::size_t>(n) != out.size())
        return std::nullopt;
    // Drops the zero bytes that stand for padding: "QQ==" decodes to 3 bytes, 2 go, and the single
    // byte 'A' remains.
    out.resize(out.size() - padding);
    return out;
}

} // namespace Kelvo::Platform::Crypto
