// pipeflow-icon: the application icon in the usual sizes, drawn from the game's own tile art: the
// source tile (a corner with its valve) full of water, seen from above as the game shows it. A small
// software rasteriser (no display, no GPU) so the install step can run anywhere.
// Usage: pipeflow-icon OUT_DIR SIZE...   writes OUT_DIR/SIZExSIZE.png
#include "platform/Platform.h"
#include "presentation/ArtMeshes.h"
#include "puzzle/TileTemplates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Kelvo;

namespace {

// order and height form the drawing key. There is no depth buffer, so the position in the sorted
// list alone decides which triangle covers another.
struct Tri {
    std::array<Vector3, 3> p; // x, z on the image plane; y is height
    std::array<Color, 3> c;
    int order = 0;
    float height = 0.0f;
};

// Every shown triangle of the template in world space, coloured by vertex colour times material.
std::vector<Tri> Collect(GameObject* root) {
    // The tile's plates must be switched before this call, as the list is a snapshot of what is
    // shown now.
    std::vector<Tri> out;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(false)) {
        if (!r->enabled() || !r->mesh)
            continue;
        const Mesh& m = *r->mesh;
        const auto material = r->sharedMaterial();
        Color tint =
            material && material->HasColor("_Color") ? material->GetColor("_Color") : Color{1, 1, 1, 1};
        const bool water = material && material->name == "PipeWater";
        // Testing i + 2 skips an incomplete last triple and stays correct for an empty index list.
        for (std::size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
            Tri t;
            t.order = r->sortingOrder;
            for (int k = 0; k < 3; ++k) {
                const auto v = static_cast<std::size_t>(m.triangles[i + static_cast<std::size_t>(k)]);
                t.p[static_cast<std::size_t>(k)] = r->transform()->TransformPoint(m.vertices[v]);
                // A mesh with fewer colours than vertices falls back to white, which leaves just
                // the material's tint.
                Color c = v < m.colors.size() ? m.colors[v] : Color{1, 1, 1, 1};
                if (water)
                    c = Art::Palette::kWater; // the surface of a full pipe
                // Alpha comes from the vertex or water colour; the material's own alpha is not
                // applied.
                t.c[static_cast<std::size_t>(k)] = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a};
            }
            t.height = (t.p[0].y + t.p[1].y + t.p[2].y) / 3.0f;
            out.push_back(t);
        }
    }
    // Back to front: sorting order first (as the game draws), then height.
    std::stable_sort(out.begin(), out.end(), [](const Tri& a, const Tri& b) {
        // Triangles equal in both keys keep the order they were collected in, because the sort is
        // stable.
        return a.order != b.order ? a.order < b.order : a.height < b.height;
    });
    return out;
}

// RGBA, premultiplied while drawing, 4x4 samples per pixel.
std::vector<float> Rasterise(const std::vector<Tri>& tris, int size) {
    constexpr int kSamples = 4;
    const int n = size * kSamples;
    // Zeros mean fully transparent. Memory grows with the square of the size: at 1024 the buffer
    // is 4096 samples a side with four floats each, 256 MiB, so the limit in main matters here.
    std::vector<float> buf(static_cast<std::size_t>(n) * static_cast<std::size_t>(n) * 4, 0.0f);
    const float half = 0.56f; // the plate and a hair of margin
    const auto toPx = [&](const Vector3& p) {
        // Maps -0.56..0.56 to 0..n and flips z, so +z is at the top. At size 16, n is 64 and the
        // origin lands on sample position (32, 32).
        return Vector2((p.x + half) / (2.0f * half) * static_cast<float>(n),
                       (half - p.z) / (2.0f * half) * static_cast<float>(n));
    };
    for (const Tri& t : tris) {
        const Vector2 a = toPx(t.p[0]), b = toPx(t.p[1]), c = toPx(t.p[2]);
        // Twice the signed area. Dividing by it gives weights that are positive inside for either
        // winding, so triangles are drawn whichever way they face; slivers near zero are skipped
        // to avoid that division.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::abs(area) < 1e-9f)
            continue;
        // The box is clamped to the buffer, so a triangle reaching past the picture is cut and one
        // wholly outside gives an empty loop.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(n - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(n - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                // Barycentric weights at the sample's centre. For (0,0), (4,0), (0,4) the area is
                // 16, and the sample at (0.5, 0.5) gets 0.75, 0.125 and 0.125.
                const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                const float w2 = 1.0f - w0 - w1;
                if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f)
                    continue;
                const Color col{w0 * t.c[0].r + w1 * t.c[1].r + w2 * t.c[2].r,
                                w0 * t.c[0].g + w1 * t.c[1].g + w2 * t.c[2].g,
                                w0 * t.c[0].b + w1 * t.c[1].b + w2 * t.c[2].b,
                                w0 * t.c[0].a + w1 * t.c[1].a + w2 * t.c[2].a};
                float* d = &buf[(static_cast<std::size_t>(y) * static_cast<std::size_t>(n) +
                                 static_cast<std::size_t>(x)) *
                                4];
                // Source-over blending on premultiplied colour. Alpha 0.5 over an empty sample
                // leaves 0.5; over an opaque one it stays 1.
                const float al = std::clamp(col.a, 0.0f, 1.0f);
                d[0] = col.r * al + d[0] * (1.0f - al);
                d[1] = col.g * al + d[1] * (1.0f - al);
                d[2] = col.b * al + d[2] * (1.0f - al);
                d[3] = al + d[3] * (1.0f - al);
            }
    }
    // Each pixel is the mean of its 16 samples. Averaging premultiplied values keeps empty samples
    // from darkening the edges: 8 opaque red samples of 16 give red 0.5 and alpha 0.5, which
    // WritePng divides back to full red.
    std::vector<float> out(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0.0f);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            for (int k = 0; k < 4; ++k)
                out[(static_cast<std::size_t>(y / kSamples) * static_cast<std::size_t>(size) +
                     static_cast<std::size_t>(x / kSamples)) *
                        4 +
                    static_cast<std::size_t>(k)] +=
                    buf[(static_cast<std::size_t>(y) * static_cast<std::size_t>(n) +
                         static_cast<std::size_t>(x)) *
                            4 +
                        static_cast<std::size_t>(k)] /
                    (kSamples * kSamples);
    return out;
}

// The bitwise CRC-32 that PNG uses. The final inversion is left to the caller, so a result can be
// passed back in as crc to continue over more data.
std::uint32_t Crc(const std::uint8_t* data, std::size_t len, std::uint32_t crc = 0xffffffffu) {
    for (std::size_t i = 0; i < len; ++i) {
        crc ^= data[i];
        // The subtraction yields all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc;
}

// Most significant byte first, the order PNG wants: 256 becomes 0, 0, 1, 0.
void Be32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    for (int s = 24; s >= 0; s -= 8)
        v.push_back(static_cast<std::uint8_t>(x >> s));
}

// The length counts the body alone, while the checksum covers the kind and the body. kind must
// hold at least four characters.
void Chunk(std::vector<std::uint8_t>& png, const char* kind, const std::vector<std::uint8_t>& body) {
    Be32(png, static_cast<std::uint32_t>(body.size()));
    std::vector<std::uint8_t> typed(kind, kind + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    png.insert(png.end(), typed.begin(), typed.end());
    Be32(png, Crc(typed.data(), typed.size()) ^ 0xffffffffu);
}

// An RGBA PNG with the image data in stored (uncompressed) deflate blocks: no compression library.
bool WritePng(const std::filesystem::path& path, const std::vector<float>& rgba, int size) {
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < size; ++y) {
        // Each row starts with its filter type; 0 means the bytes are stored as they are.
        raw.push_back(0);
        for (int x = 0; x < size; ++x) {
            const float* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                                    static_cast<std::size_t>(x)) *
                                   4];
            // PNG holds straight alpha, so the colour is divided by it again; a fully transparent
            // pixel becomes black instead of dividing by zero.
            const float a = p[3];
            for (int k = 0; k < 3; ++k)
                raw.push_back(static_cast<std::uint8_t>(
                    std::lround(std::clamp(a > 0.0f ? p[k] / a : 0.0f, 0.0f, 1.0f) * 255.0f)));
            raw.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f)));
        }
    }
    // The zlib header for deflate; read as one number, 0x7801 is 30721, a multiple of 31 as the
    // format demands.
    std::vector<std::uint8_t> z = {0x78, 0x01};
    // Adler-32 over the uncompressed bytes, filter bytes included.
    std::uint32_t s1 = 1, s2 = 0;
    for (std::uint8_t b : raw) {
        s1 = (s1 + b) % 65521u;
        s2 = (s2 + s1) % 65521u;
    }
    // A stored block's length has 16 bits, so the data is cut at 65535. A 256 pixel icon has 256 *
    // 1025 = 262400 bytes: four full blocks and a last one of 260.
    for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const std::size_t len = std::min<std::size_t>(65535, raw.size() - at);
        // The lowest bit marks the final block, and the zero type bits above it mean stored.
        z.push_back(at + len >= raw.size() ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(len & 0xff));
        z.push_back(static_cast<std::uint8_t>(len >> 8));
        // The length is followed by its complement, both low byte first: 260 is written 04 01 FB
        // FE.
        z.push_back(static_cast<std::uint8_t>(~len & 0xff));
        z.push_back(static_cast<std::uint8_t>((~len >> 8) & 0xff));
        z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + len));
        if (raw.empty())
            break;
    }
    // Unlike the block lengths, this checksum goes high byte first.
    Be32(z, (s2 << 16) | s1);
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> ihdr;
    Be32(ihdr, static_cast<std::uint32_t>(size));
    Be32(ihdr, static_cast<std::uint32_t>(size));
    // Eight bits per channel, colour type 6 (RGBA), then the standard compression and filter
    // methods and no interlacing.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

} // namespace

// Exits with 2 for bad arguments and 1 for a file that fails. Sizes are handled in turn, so icons
// written before a bad one stay.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: pipeflow-icon OUT_DIR SIZE...\n");
        return 2;
    }
    Engine engine;
    TileTemplates::RegisterAll();
    GameObject* tile = GameObject::Instantiate(Resources::LoadTemplate(TileTemplates::kCorner));
    tile->SetActive(true);
    // Shown as the source tile: its plate and valve instead of the plain one.
    for (Transform* t : tile->GetComponentsInChildren<Transform>(true)) {
        const std::string& name = t->gameObject()->name();
        if (name == "Plate")
            t->gameObject()->SetActive(false);
        else if (name == "SourcePlate")
            t->gameObject()->SetActive(true);
    }
    // Collected once, since the triangles are in world units and serve every size.
    const std::vector<Tri> tris = Collect(tile);
    std::error_code ec;
    // The error code keeps this from throwing. If the directory is still absent, opening the file
    // fails and WritePng answers false.
    std::filesystem::create_directories(argv[1], ec);
    for (int i = 2; i < argc; ++i) {
        // Text that is no number gives 0 and is turned away by the range check.
        const int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "pipeflow-icon: size '%s' must be 8 to 1024\n", argv[i]);
            return 2;
        }
        const auto path =
            std::filesystem::path(argv[1]) / (std::to_string(size) + "x" + std::to_string(size) + ".png");
        if (!WritePng(path, Rasterise(tris, size), size)) {
            std::fprintf(stderr, "pipeflow-icon: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
