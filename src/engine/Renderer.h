#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Bitmap.h"
#include "engine/RenderContext.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace tw {

class Camera;
class Engine;
class SpriteRenderer;
class Window;

/// Draws each frame of the simulated screen: the world's sprites through the main camera (by sorting
/// order, then hierarchy order), then the interface (Canvas::RenderAll).
///
/// In a window it uses SDL's accelerated renderer (software when there is none), draws into a texture
/// of the simulated screen's size and shows it letter-boxed. Headless it uses SDL's software renderer
/// on an offscreen surface, with no display needed. Either way Screenshot() is the last frame.
class Renderer {
public:
    /// No window: software rendering into memory. Sets Screen's size.
    static std::unique_ptr<Renderer> CreateOffscreen(int width, int height, std::string* error = nullptr);
    /// For a window, at the window's simulated screen size. Sets Screen's size.
    static std::unique_ptr<Renderer> CreateForWindow(Window& window, std::string* error = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Makes this renderer the engine's frame step 8 (until the renderer goes).
    void Install(Engine& engine);
    /// The renderer installed in the current engine, or nullptr (headless without drawing).
    static Renderer* Installed();
    /// Draws one frame of the loaded scenes (and shows it, in a window).
    void RenderFrame();

    /// The last frame, as the player saw it (opaque RGBA).
    Bitmap Screenshot();
    /// Writes the last frame as a PNG; false (and a logged error) when it cannot.
    bool SavePng(const std::string& path);
    static bool SavePng(const Bitmap& bitmap, const std::string& path);

    RenderContext& context() { return *m_context; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    bool offscreen() const { return m_window == nullptr; }
    /// Sprites handed to the context in the last frame (before clipping to the screen).
    int spritesDrawnLastFrame() const { return m_spritesDrawn; }

private:
    struct DrawItem {
        SpriteRenderer* renderer;
        int sortingOrder;
        int sequence;
    };

    Renderer(SDL_Renderer* renderer, int width, int height);
    /// In a window: remakes the screen texture when the simulated screen took another size.
    bool FollowScreenSize();
    void CollectSprites();
    void DrawWorld(const Camera& camera);

    SDL_Renderer* m_renderer = nullptr;
    SDL_Surface* m_surface = nullptr;
    SDL_Texture* m_target = nullptr;
    Window* m_window = nullptr;
    Engine* m_installedIn = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::unique_ptr<RenderContext> m_context;
    // Both kept between frames so that a steady scene allocates nothing here.
    std::vector<SpriteRenderer*> m_found;
    std::vector<DrawItem> m_drawList;
    int m_spritesDrawn = 0;
};

}  // namespace tw
