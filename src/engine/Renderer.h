#pragma once
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Bitmap.h"
#include "engine/RenderContext.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
union SDL_Event;

namespace tw {

class Camera;
class Engine;
class SpriteRenderer;
class Window;

/// Draws each frame of the simulated screen: the world's sprites through the main camera (by sorting
/// order, then hierarchy order), then the interface (Canvas::RenderAll).
///
/// In a window it uses SDL's accelerated renderer on a real GPU, drawing into a texture of the simulated
/// screen's size shown letter-boxed; where OpenGL is itself a software rasterizer (or there is no GPU)
/// it draws in software into a surface of the screen's size and blits that to the window's framebuffer.
/// Headless it draws in software offscreen, with no display needed. Either way Screenshot() is the
/// last frame, and a frame that would look the same as the last one is neither drawn nor shown again.
class Renderer {
public:
    /// Which renderer a window gets.
    enum class Choice { Auto, Software, Accelerated };
    /// "auto", "software" or "accelerated"; nothing for anything else.
    static std::optional<Choice> ChoiceFromText(std::string_view text);
    /// Whether an OpenGL renderer string names a rasterizer that runs on the CPU (llvmpipe, softpipe).
    static bool IsSoftwareRasterizerName(std::string_view glRenderer);

    /// No window: software rendering into memory. Sets Screen's size.
    static std::unique_ptr<Renderer> CreateOffscreen(int width, int height, std::string* error = nullptr);
    /// For a window, at the window's simulated screen size. Sets Screen's size.
    static std::unique_ptr<Renderer> CreateForWindow(Window& window, Choice choice = Choice::Auto,
                                                     std::string* error = nullptr);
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
    /// Whether frames are drawn by SDL's software renderer (headless, or a window without a usable GPU).
    bool software() const { return m_surface != nullptr; }
    /// The SDL renderer's name and, for OpenGL, the GL renderer string: what draws the window.
    const std::string& description() const { return m_description; }
    /// Sprites handed to the context in the last frame (before clipping to the screen).
    int spritesDrawnLastFrame() const { return m_spritesDrawn; }

private:
    struct DrawItem {
        SpriteRenderer* renderer;
        int sortingOrder;
        int sequence;
    };

    Renderer(SDL_Renderer* renderer, int width, int height);
    static std::unique_ptr<Renderer> CreateSoftware(int width, int height, std::string* error);
    /// Shows the last frame drawn in the window, letter-boxed.
    void Present();
    void PresentSoftware();
    static int WatchEvents(void* self, SDL_Event* event);
    /// In a window: remakes the screen texture when the simulated screen took another size.
    bool FollowScreenSize();
    /// A screen surface of that size with a software renderer drawing into it.
    static bool MakeSoftwareScreen(int width, int height, SDL_Surface*& surface, SDL_Renderer*& sdl,
                                   std::string* error);
    void CollectSprites();
    void DrawWorld(const Camera& camera);

    SDL_Renderer* m_renderer = nullptr;
    SDL_Surface* m_surface = nullptr;
    SDL_Texture* m_target = nullptr;
    Window* m_window = nullptr;
    /// The screen stretched to the window's letter box, when the two differ in size (software).
    SDL_Surface* m_stretched = nullptr;
    std::string m_description;
    /// The window was exposed or resized: show the frame again even if it did not change.
    std::atomic<bool> m_presentPending{true};
    std::atomic<bool> m_targetLost{false};
    Engine* m_installedIn = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::unique_ptr<RenderContext> m_context;
    /// SceneManager::sceneChanges() as last seen.
    std::uint64_t m_sceneChanges = 0;
    // Both kept between frames so that a steady scene allocates nothing here.
    std::vector<SpriteRenderer*> m_found;
    std::vector<DrawItem> m_drawList;
    int m_spritesDrawn = 0;
};

}  // namespace tw
