// Standard test vectors: RFC 1321 (MD5), RFC 6070 (PBKDF2-HMAC-SHA1), NIST SP 800-38A F.2.5
// (AES-256-CBC; the last block is the PKCS#7 padding block), RFC 4648 (Base64).
#include "platform/crypto/Crypto.h"

#include <gtest/gtest.h>

namespace Kelvo::Platform::Crypto {
namespace {

// Two lowercase digits per byte, high half first, as in the reference texts: 0x0c gives "0c", with
// its leading zero kept.
std::string Hex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0xf]);
    }
    return out;
}

Bytes FromHex(std::string_view hex) {
    Bytes out;
    // Comparing i + 1 with the size, not i with size() - 1, keeps empty input from wrapping the
    // unsigned value. A lone last digit is dropped.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// The text must hold at least 2 * N digits, because copy_n reads N bytes without checking.
template <std::size_t N> std::array<std::uint8_t, N> ArrayFromHex(std::string_view hex) {
    std::array<std::uint8_t, N> out{};
    const Bytes bytes = FromHex(hex);
    std::copy_n(bytes.begin(), N, out.begin());
    return out;
}

TEST(Crypto, Md5HexMatchesReferenceDigests) {
    // The last text is 80 bytes long, more than one 64-byte MD5 block.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : cases)
        EXPECT_EQ(Md5Hex(text), digest) << text;
}

TEST(Crypto, Pbkdf2HmacSha1MatchesReferenceKeys) {
    struct Case {
        std::string passPhrase;
        std::string salt;
        int iterations;
        std::string_view key;
    };
    // SHA-1 gives 20 bytes per derived block, so the 25-byte key needs a second block cut to 5
    // bytes. The last case has zero bytes inside its pass phrase and salt; the explicit lengths 9
    // and 5 keep the strings from ending there.
    const Case cases[] = {
        {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    // The requested length comes from the expected digits: 40 digits ask for 20 bytes, 50 for 25.
    for (const auto& c : cases)
        EXPECT_EQ(Hex(Pbkdf2HmacSha1(c.passPhrase, AsBytes(c.salt), c.iterations, c.key.size() / 2)), c.key)
            << c.passPhrase << " x" << c.iterations;
}

// The plain text is 64 bytes, four whole blocks. PKCS#7 pads even then, so the cipher text has a
// fifth block and is 80 bytes long.
class Aes : public testing::Test {
protected:
    const Aes256Key key =
        ArrayFromHex<32>("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const AesIv iv = ArrayFromHex<16>("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                                "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const std::string cipherHex = "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
                                  "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"
                                  "3f461796d6b0d6b2e0c2a72b4d80e644";
};

TEST_F(Aes, CbcWithPkcs7MatchesReferenceAndRoundTrips) {
    EXPECT_EQ(Hex(Aes256CbcEncrypt(plain, key, iv)), cipherHex);
    EXPECT_EQ(Aes256CbcDecrypt(FromHex(cipherHex), key, iv), plain);
    const Bytes empty;
    // Empty input encrypts to one block of padding, so decrypting it has to give an empty value,
    // not nullopt.
    EXPECT_EQ(Aes256CbcDecrypt(Aes256CbcEncrypt(empty, key, iv), key, iv), empty);
}

TEST_F(Aes, DecryptRejectsPartialBlocksAndBadPadding) {
    const Bytes cipher = FromHex(cipherHex);
    // The lengths are 0, 79 and 64. The 64-byte case decrypts to text ending in 0x37 0x10: the
    // last byte alone reads as a legal padding length of 16, so the other padding bytes must be
    // compared too.
    const Bytes cases[] = {
        {},
        Bytes(cipher.begin(), cipher.end() - 1),
        Bytes(cipher.begin(), cipher.end() - 16), // last block is data, not padding
    };
    for (const auto& c : cases)
        EXPECT_EQ(Aes256CbcDecrypt(c, key, iv), std::nullopt) << c.size();
}

TEST(Crypto, Base64MatchesReferenceAndRoundTrips) {
    // The bytes ff fe 00 split into the 6-bit values 63, 63, 56 and 0, which covers "/" and a zero
    // byte that must not end the input.
    const std::pair<std::string, std::string_view> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\0", 3), "//4A"},
    };
    for (const auto& [raw, encoded] : cases) {
        EXPECT_EQ(Base64Encode(AsBytes(raw)), encoded);
        const auto decoded = Base64Decode(encoded);
        // Fatal, because the optional is dereferenced on the next line.
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), raw);
    }
}

TEST(Crypto, Base64DecodeRejectsInvalidText) {
    // Covers lengths that are no multiple of four, data after padding, too much padding, white
    // space, the "-" and "_" of the URL alphabet, and a zero byte that is seen only because the
    // view is given its length.
    const std::string_view cases[] = {
        "Zg=",    "Zm9vY", "Zg=a",     "Z===", "====", "Zm=v",
        "Zm9v\n", " Zm9v", "Zm9v!A==", "Zm9-", "Zm9_", std::string_view("Zm\0v", 4),
    };
    for (const auto& text : cases)
        EXPECT_EQ(Base64Decode(text), std::nullopt) << text;
}

} // namespace
} // namespace Kelvo::Platform::Crypto
