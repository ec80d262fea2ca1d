/*
 * Turns strings into OpenGL textures with SDL_ttf and keeps them for reuse from frame to frame.
 * Text is drawn in white, so one texture serves every colour and the shader tints it by its alpha.
 * Get looks a string up by content and style, and on a miss opens the font through Font, renders,
 * converts and uploads. EndFrame advances the frame counter that Get stamps on entries, and from
 * time to time frees those left unused. All of this, the destructor included, needs the GL context
 * to be current.
 */
#include "platform/sdl/GlInternal.h"

#include "platform/engine/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

namespace Kelvo::Platform::Gl {
namespace {
constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Textures not drawn for this many frames are freed.
constexpr long kEvictAfterFrames = 180;
} // namespace

// A failed start is not fatal: Font then yields null, Get returns no texture and LineHeight falls
// back to the pixel size.
TextCache::TextCache() {
    if (TTF_Init() != 0) {
        Debug::LogError(std::string("Text: SDL_ttf could not start: ") + TTF_GetError());
        return;
    }
    m_Ready = true;
}

TextCache::~TextCache() {
    for (auto& [key, entry] : m_Entries)
        glDeleteTextures(1, &entry.tex.texture);
    // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit. Sizes
    // that failed to open are stored as null and skipped.
    for (auto& [key, font] : m_Fonts)
        if (font)
            TTF_CloseFont(font);
    if (m_Ready)
        TTF_Quit();
}

// Opens each size and weight once. Failures are remembered as well, so a missing font file is not
// tried again for that size on every frame.
TTF_Font* TextCache::Font(int pixelSize, bool bold) {
    const auto key = std::make_pair(pixelSize, bold);
    if (auto it = m_Fonts.find(key); it != m_Fonts.end())
        return it->second;
    TTF_Font* font = nullptr;
    if (m_Ready) {
        // Without the bold file, bold text uses the regular face, still stored under the bold key.
        const char* path = bold && std::filesystem::exists(kBoldFont) ? kBoldFont : kRegularFont;
        font = TTF_OpenFont(path, pixelSize);
        if (!font && !m_Logged) {
            m_Logged = true;
            Debug::LogError(std::string("Text: cannot open the font ") + path +
                            " (install fonts-dejavu-core): " + TTF_GetError());
        }
    }
    m_Fonts[key] = font;
    return font;
}

int TextCache::LineHeight(int pixelSize, bool bold) {
    TTF_Font* font = Font(pixelSize, bold);
    return font ? TTF_FontHeight(font) : pixelSize;
}

// Returns null for empty text, a size of zero or less, or a failed render. The result points into
// the cache, so use it within the frame: EndFrame may erase the entry.
const TextTexture* TextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                  TextAlign align) {
    if (text.empty() || pixelSize <= 0)
        return nullptr;
    // Everything that changes the pixels goes into the key. The letter for the weight also
    // separates the two numbers: size 24, bold, wrapped at 200 gives "24b200" and then the
    // alignment digit.
    std::string key = text;
    key += '\x1f';
    key += std::to_string(pixelSize);
    key += bold ? 'b' : 'r';
    key += std::to_string(wrapWidth);
    key += static_cast<char>('0' + static_cast<int>(align));
    if (auto it = m_Entries.find(key); it != m_Entries.end()) {
        it->second.lastUsed = m_Frame;
        return &it->second.tex;
    }
    TTF_Font* font = Font(pixelSize, bold);
    if (!font)
        return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    const bool multiline = text.find('\n') != std::string::npos;
    // The plain call draws a single line, so text with line breaks takes the wrapped path too.
    // There a width of 0 breaks only at the newlines.
    if (wrapWidth > 0 || multiline) {
        TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_CENTER);
        surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                 static_cast<Uint32>(std::max(wrapWidth, 0)));
    } else {
        surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    }
    if (!surface)
        return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(surface);
    if (!rgba)
        return nullptr;
    // Tight rows, top row first.
    const int w = rgba->w;
    const int h = rgba->h;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    SDL_LockSurface(rgba);
    // Surface rows may be padded up to `pitch`, so they are copied one by one.
    for (int y = 0; y < h; ++y)
        std::copy_n(static_cast<const unsigned char*>(rgba->pixels) +
                        static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(w) * 4u,
                    pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4u);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);

    Entry entry;
    entry.tex.width = w;
    entry.tex.height = h;
    entry.lastUsed = m_Frame;
    glGenTextures(1, &entry.tex.texture);
    glBindTexture(GL_TEXTURE_2D, entry.tex.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The default minifying filter expects mipmaps; without this the texture would be incomplete
    // and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ++m_Uploads;
    auto [it, inserted] = m_Entries.emplace(std::move(key), entry);
    return &it->second.tex;
}

// Call once per frame. The sweep runs on every 60th frame, so an unused texture goes 181 to 240
// frames after its last use.
void TextCache::EndFrame() {
    ++m_Frame;
    if (m_Frame % 60 != 0)
        return;
    for (auto it = m_Entries.begin(); it != m_Entries.end();) {
        if (m_Frame - it->second.lastUsed > kEvictAfterFrames) {
            glDeleteTextures(1, &it->second.tex.texture);
            it = m_Entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace Kelvo::Platform::Gl
