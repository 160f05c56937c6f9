/*
 * Creates bitmaps, converts pixels between bytes and 0..1 colours, and hands out ids. SetPixel
 * keeps the id, so Touch() has to follow once a bitmap has been drawn.
 */
#include "engine/Bitmap.h"

#include <atomic>

namespace tw {
namespace {
std::uint64_t NextId() {
    // Counting starts at 1, apart from the default id 0; the atomic keeps ids distinct across
    // threads.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

Bitmap Bitmap::Make(int width, int height, std::string name) {
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    bitmap.id = NextId();
    bitmap.name = std::move(name);
    return bitmap;
}

Color Bitmap::GetPixel(int x, int y) const {
    const std::uint8_t* p = At(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Bitmap::SetPixel(int x, int y, Color color) {
    std::uint8_t* p = At(x, y);
    p[0] = Color::Byte(color.r);
    p[1] = Color::Byte(color.g);
    p[2] = Color::Byte(color.b);
    p[3] = Color::Byte(color.a);
}

void Bitmap::Touch() { id = NextId(); }

}  // namespace tw
