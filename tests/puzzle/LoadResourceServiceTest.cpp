// Pictures from the assets: as image resources through the engine's loader, and as raw bytes decoded
// into a texture of the picture's size.
#include "puzzle/LoadResourceService.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Kelvo {
namespace {

namespace fs = std::filesystem;
using Platform::Resources;
using Platform::Texture2D;
using Platform::ImageCodec::EncodeJpeg;
using Platform::ImageCodec::EncodePng;

// A 3 x 2 picture: red, green, blue over white, black, half-transparent grey.
Texture2D Picture() {
    Texture2D t(3, 2);
    const std::uint8_t rgba[6][4] = {{255, 0, 0, 255},     {0, 255, 0, 255}, {0, 0, 255, 255},
                                     {255, 255, 255, 255}, {0, 0, 0, 255},   {128, 128, 128, 128}};
    // Pixel i takes the four bytes from i * 4, so the half-transparent grey at index 5 fills bytes
    // 20 to 23 of the 24.
    for (int i = 0; i < 6; ++i)
        std::copy(rgba[i], rgba[i] + 4, t.pixels().begin() + i * 4);
    return t;
}

// Gives each test a scratch folder of its own as the resource root, filled with good and bad
// pictures, and puts the former root back afterwards.
class LoadResourceServiceTest : public ::testing::Test {
protected:
    LoadResourceServiceTest() {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string rather than a literal.
        std::string pattern = (fs::temp_directory_path() / "pipeflow-images-XXXXXX").string();
        m_Root = ::mkdtemp(pattern.data());
        // Read before SetRoot changes it, because the destructor needs the former value.
        m_OldRoot = Resources::Root();
        Resources::SetRoot(m_Root.string());
        const Texture2D picture = Picture();
        Write("art/badge.png", EncodePng(picture));
        Write("art/photo.jpg", EncodeJpeg(picture, 100));
        Write("raw/badge.bytes", EncodePng(picture));
        Write("raw/photo.bytes", EncodeJpeg(picture, 100));
        // Two ways to be undecodable: bytes that are no picture at all, and below a real PNG that
        // starts correctly and stops halfway.
        Write("raw/noise.bytes", {1, 2, 3, 4, 5, 6, 7, 8});
        Write("raw/cut.bytes", [&] {
            auto png = EncodePng(picture);
            png.resize(png.size() / 2);
            return png;
        }());
        // These two exist under raw/ without the .bytes extension. The second would decode, so a
        // null result for "raw/picture" comes from the extension and not from the content.
        Write("raw/level.json", {'{', '}'});
        Write("raw/picture.png", EncodePng(picture));
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~LoadResourceServiceTest() override {
        Resources::SetRoot(m_OldRoot);
        std::error_code ec;
        fs::remove_all(m_Root, ec);
    }
    // An ofstream creates no folders, so the parent is made first. The temporary stream closes at
    // the end of its statement, and the file is complete on return.
    void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        fs::create_directories((m_Root / path).parent_path());
        std::ofstream(m_Root / path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    fs::path m_Root;
    std::string m_OldRoot;
};

// The ASSERT lines leave only this helper, not the calling test. They come first so that the pixel
// loop does not read through a null pointer or past a smaller picture.
void ExpectPicture(const std::shared_ptr<Texture2D>& t, int tolerance) {
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->width(), 3);
    ASSERT_EQ(t->height(), 2);
    const Texture2D want = Picture();
    // Zero tolerance compares all four channels exactly, as fits lossless PNG; any other value
    // compares only red, green and blue.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            for (int c = 0; c < (tolerance ? 3 : 4); ++c) // JPEG keeps no alpha
                EXPECT_NEAR(t->Pixel(x, y)[c], want.Pixel(x, y)[c], tolerance)
                    << x << "," << y << " channel " << c;
}

TEST_F(LoadResourceServiceTest, BothLoadersDecodePngAndJpegToThePicturesSize) {
    LoadResourceModule resources;
    LoadBytesResourceModule bytes;
    // The extension is optional for this loader: the path with and without ".png" has to give the
    // same picture.
    ExpectPicture(resources.LoadTexture2D("art/badge"), 0);
    ExpectPicture(resources.LoadTexture2D("art/badge.png"), 0);
    ExpectPicture(bytes.LoadTexture2D("raw/badge"), 0);
    // Lossy, and the tiny picture's colours bleed a little even at full quality.
    ExpectPicture(resources.LoadTexture2D("art/photo"), 40);
    ExpectPicture(bytes.LoadTexture2D("raw/photo"), 40);
    // The raw-bytes loader gives each caller a texture of its own.
    EXPECT_NE(bytes.LoadTexture2D("raw/badge"), bytes.LoadTexture2D("raw/badge"));
}

// "art/badge" is a good picture for the other loader, but the raw-bytes loader finds nothing there
// because only a .png exists under that name.
TEST_F(LoadResourceServiceTest, NothingForEmptyMissingOrUndecodablePathsOrOtherKindsOfResource) {
    LoadResourceModule resources;
    LoadBytesResourceModule bytes;
    const struct {
        ILoadResourceService* loader;
        const char* path;
    } cases[] = {
        {&resources, nullptr}, {&resources, ""},      {&resources, "art/missing"}, {&resources, "raw/noise"},
        {&bytes, nullptr},     {&bytes, ""},          {&bytes, "raw/missing"},     {&bytes, "raw/noise"},
        {&bytes, "raw/cut"},   {&bytes, "raw/level"}, {&bytes, "raw/picture"},     {&bytes, "art/badge"},
    };
    // Streaming a null const char* is undefined, so the failure message substitutes a text for the
    // null path.
    for (const auto& c : cases)
        EXPECT_EQ(c.loader->LoadTexture2D(c.path), nullptr) << (c.path ? c.path : "(null)");
}

TEST(ImageCodecTest, RefusesAPictureWhoseHeaderClaimsAHugeSize) {
    // A valid PNG header and IHDR claiming 100000 x 100000 pixels, and nothing else.
    std::vector<std::uint8_t> png = EncodePng(Picture());
    const std::uint8_t huge[8] = {0x00, 0x01, 0x86, 0xA0, 0x00, 0x01, 0x86, 0xA0};
    // In a PNG the width starts at byte 16, after the 8-byte signature and the 8 bytes of IHDR
    // length and type, and the height follows at 20. Both are big-endian: 0x000186A0 is 100000.
    std::copy(huge, huge + 8, png.begin() + 16);
    EXPECT_EQ(Platform::ImageCodec::Decode(png), nullptr);
    EXPECT_EQ(Platform::ImageCodec::Decode({}), nullptr);
}

} // namespace
} // namespace Kelvo
