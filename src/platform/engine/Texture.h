#pragma once
// A picture in memory: 8-bit RGBA pixels, rows from the top. Built by the resource loader from image
// files or raw bytes, or by code; the renderer uploads what it is given and never changes it.
#include <cstdint>
#include <string>
#include <vector>

namespace Kelvo::Platform {

class Texture2D {
public:
    Texture2D(int width, int height) : m_Width(width), m_Height(height), m_Pixels(PixelCount() * 4u, 0) {}

    std::string name;

    int width() const { return m_Width; }
    int height() const { return m_Height; }
    std::vector<std::uint8_t>& pixels() { return m_Pixels; }
    const std::vector<std::uint8_t>& pixels() const { return m_Pixels; }
    // Red, green, blue, alpha of the pixel at column x, row y from the top.
    const std::uint8_t* Pixel(int x, int y) const {
        return m_Pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) +
                                  static_cast<std::size_t>(x)) *
                                     4u;
    }

private:
    std::size_t PixelCount() const {
        return m_Width > 0 && m_Height > 0
                   ? static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height)
                   : 0u;
    }
    int m_Width = 0;
    int m_Height = 0;
    std::vector<std::uint8_t> m_Pixels;
};

} // namespace Kelvo::Platform
