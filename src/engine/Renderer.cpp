/*
 * Turns the loaded scenes into one picture per frame at the simulated screen's size, then shows it
 * letter-boxed in a window or leaves it in memory. The factories choose between a target texture
 * on an accelerated SDL renderer and a surface drawn by SDL's software renderer; one of m_target
 * and m_surface is set, and the drawing, showing and read-back code branches on which. RenderFrame
 * drives it all: it handles a lost target and a new screen size, hands sprites and canvases to the
 * context, then presents if needed. An event watch talks to it only through two atomic flags.
 * Context, textures and surface depend on the SDL renderer, so creation, resizing and destruction
 * keep a fixed order.
 */
#include "engine/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Window.h"

namespace tw {
namespace {

constexpr float kRadiansToDegrees = 57.29577951308232f;

/// The last renderer installed; Installed() also checks that its engine is the current one.
Renderer* g_installed = nullptr;

// Logs first because the string is moved out afterwards. With a null `error` the caller gets the
// log line only.
void Fail(std::string* error, std::string message) {
    Log::Error(message);
    if (error) *error = std::move(message);
}

}  // namespace

// Takes ownership of the SDL renderer, which the destructor destroys. The factories still have to
// fill in the surface or target, the window and the description before a frame can be drawn.
Renderer::Renderer(SDL_Renderer* renderer, int width, int height)
    : m_renderer(renderer), m_width(width), m_height(height),
      m_context(std::make_unique<RenderContext>(renderer, width, height)) {
    Screen::SetSize(width, height);
}

Renderer::~Renderer() {
    // The watch holds a bare `this`, so it is removed before anything it could touch goes away.
    // Both window paths in CreateForWindow register it, and they are also the ones that set
    // m_window.
    if (m_window) SDL_DelEventWatch(&Renderer::WatchEvents, this);
    if (g_installed == this) g_installed = nullptr;
    // m_installedIn is a bare pointer, so the engine is touched only while it is still the current
    // one. The empty function replaces the lambda that captured `this`.
    if (m_installedIn && Engine::HasCurrent() && &Engine::Current() == m_installedIn) m_installedIn->SetRenderer({});
    // Textures belong to the SDL renderer: free them before it goes.
    m_context.reset();
    if (m_target) SDL_DestroyTexture(m_target);
    // A software renderer draws into m_surface, so it has to be destroyed before that surface is
    // freed.
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
    if (m_stretched) SDL_FreeSurface(m_stretched);
}

// The match is exact and case-sensitive: "Software" gives nullopt.
std::optional<Renderer::Choice> Renderer::ChoiceFromText(std::string_view text) {
    if (text == "auto") return Choice::Auto;
    if (text == "software") return Choice::Software;
    if (text == "accelerated") return Choice::Accelerated;
    return std::nullopt;
}

// Searches a lower-case copy for known names, so "llvmpipe (LLVM 15.0.6, 256 bits)" matches
// whatever follows the name. An empty string gives false, which lets Auto go on to try the
// accelerated renderer.
bool Renderer::IsSoftwareRasterizerName(std::string_view glRenderer) {
    std::string lower(glRenderer);
    // std::tolower is undefined for negative values, hence the cast through unsigned char.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "software renderer"})
        if (lower.find(cpu) != std::string::npos) return true;
    return false;
}

// On success the caller owns both results and must destroy the renderer before the surface. On
// failure there is nothing for it to free.
bool Renderer::MakeSoftwareScreen(int width, int height, SDL_Surface*& surface, SDL_Renderer*& sdl,
                                  std::string* error) {
    if (width <= 0 || height <= 0) {
        Fail(error, "an offscreen screen needs a size of at least 1x1 pixels");
        return false;
    }
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Fail(error, std::string("cannot make the offscreen surface: ") + SDL_GetError());
        return false;
    }
    // Copied whole to the window: alpha left by blending means nothing there.
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    sdl = SDL_CreateSoftwareRenderer(surface);
    if (!sdl) {
        Fail(error, std::string("cannot make the software renderer: ") + SDL_GetError());
        // The surface is freed and nulled here so that a failed call does not leave the caller a
        // dangling pointer.
        SDL_FreeSurface(surface);
        surface = nullptr;
        return false;
    }
    return true;
}

// Shared by the offscreen renderer and by windows drawn in software. Setting m_surface is what
// makes software() true and sends Present and Screenshot down the software path.
std::unique_ptr<Renderer> Renderer::CreateSoftware(int width, int height, std::string* error) {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    if (!MakeSoftwareScreen(width, height, surface, sdl, error)) return nullptr;
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<Renderer> renderer(new Renderer(sdl, width, height));
    renderer->m_surface = surface;
    // This setting lives in the context, so FollowScreenSize repeats the call whenever it builds a
    // new one.
    renderer->m_context->SetSoftwareTarget(surface);
    renderer->m_description = "software";
    return renderer;
}

// m_window stays null: RenderFrame then only flushes, and no event watch is registered.
std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height, std::string* error) {
    return CreateSoftware(width, height, error);
}

namespace {

/// The SDL renderer's name, and for OpenGL what GL says draws (e.g. "opengl: llvmpipe (LLVM 15.0.6, 256 bits)").
std::string Describe(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return "unknown";
    std::string name = info.name ? info.name : "unknown";
    // A prefix test, so "opengles2" counts as well as "opengl".
    if (name.rfind("opengl", 0) == 0) {
        using GetString = const unsigned char* (*)(unsigned int);
        constexpr unsigned int kGlRenderer = 0x1F01;
        // The renderer's context is current on this thread once it is made.
        if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
            // glGetString may return null; the name then stays without the GL part.
            if (const unsigned char* text = get(kGlRenderer)) name += std::string(": ") + reinterpret_cast<const char*>(text);
        }
    }
    return name;
}

/// Whether the machine has a device OpenGL could draw on. Without one, OpenGL can only be a rasterizer
/// on the CPU, and asking it its name would load that rasterizer for nothing.
bool HasGpuDevice() {
#ifdef __linux__
    // With an error code, a missing /dev/dri yields an empty iteration instead of an exception,
    // and the answer is false.
    std::error_code ignored;
    if (std::filesystem::exists("/dev/nvidia0", ignored)) return true;
    for (const auto& node : std::filesystem::directory_iterator("/dev/dri", ignored)) {
        const std::string name = node.path().filename().string();
        // Entries such as "renderD128" or "card0" count as a device; "by-path" does not.
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return false;
#else
    // No device check elsewhere: Auto goes straight on to asking OpenGL for its name.
    return true;
#endif
}

/// What OpenGL draws with on this display ("llvmpipe (LLVM 15.0.6, 256 bits)"), read through a hidden
/// window of its own, so that the game's window never loads a rasterizer it will not use (llvmpipe
/// keeps a thread per core and tens of megabytes); empty when OpenGL cannot be used.
std::string OpenGlRenderer() {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe) return {};
    // The text is copied into a string because the one GL returns is not ours to keep once the
    // context is deleted.
    std::string name;
    // Creating the context also makes it current, which glGetString needs. It is deleted before
    // its window.
    if (SDL_GLContext gl = SDL_GL_CreateContext(probe)) {
        using GetString = const unsigned char* (*)(unsigned int);
        constexpr unsigned int kGlRenderer = 0x1F01;
        if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
            if (const unsigned char* text = get(kGlRenderer)) name = reinterpret_cast<const char*>(text);
        SDL_GL_DeleteContext(gl);
    }
    SDL_DestroyWindow(probe);
    return name;
}

}  // namespace

// Auto is narrowed in two steps, the cheap device check before the OpenGL probe; an explicit
// Accelerated skips both. If no accelerated renderer can be made, even that choice falls back to
// software. The result keeps a bare pointer to `window`, used for events and presenting, so the
// window must outlive it.
std::unique_ptr<Renderer> Renderer::CreateForWindow(Window& window, Choice choice, std::string* error) {
    const int width = window.screenWidth();
    const int height = window.screenHeight();
    SDL_Renderer* sdl = nullptr;
    std::string description;
    if (choice == Choice::Auto && !HasGpuDevice()) {
        Log::Info("no GPU device (/dev/dri, /dev/nvidia0); drawing in software");
        choice = Choice::Software;
    }
    if (choice == Choice::Auto) {
        // A GPU emulated on the CPU draws the same frame several times slower than SDL's own blitters.
        const std::string gl = OpenGlRenderer();
        if (IsSoftwareRasterizerName(gl)) {
            Log::Info("OpenGL is a software rasterizer (" + gl + "); drawing in software");
            choice = Choice::Software;
        }
    }
    if (choice != Choice::Software) {
        // Target textures are required because frames are drawn into m_target, not into the
        // window. With vsync, SDL_RenderPresent can wait for the display.
        constexpr Uint32 kAccelerated = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC;
        sdl = SDL_CreateRenderer(window.sdlWindow(), -1, kAccelerated);
        if (!sdl) Log::Warning(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
    }
    if (sdl) description = Describe(sdl);
    if (!sdl) {
        // The window's own framebuffer (X11 shared memory), not a texture through OpenGL again.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Asking now reports an unusable window as a creation error. The pointer is not kept,
        // since PresentSoftware fetches the surface again each time.
        if (!SDL_GetWindowSurface(window.sdlWindow())) {
            Fail(error, std::string("cannot draw in the window: ") + SDL_GetError());
            return nullptr;
        }
        std::unique_ptr<Renderer> renderer = CreateSoftware(width, height, error);
        if (!renderer) return nullptr;
        renderer->m_window = &window;
        // The address stays valid when the unique_ptr is returned, because moving the pointer does
        // not move the object.
        SDL_AddEventWatch(&Renderer::WatchEvents, renderer.get());
        Log::Info("drawing in software");
        return renderer;
    }
    SDL_Texture* target =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!target) {
        Fail(error, std::string("cannot make the screen texture: ") + SDL_GetError());
        // No Renderer owns `sdl` yet, so it is destroyed by hand; once the Renderer is constructed
        // below, its destructor does this.
        SDL_DestroyRenderer(sdl);
        return nullptr;
    }
    // The simulated screen is scaled to the window: smooth, not blocky.
    SDL_SetTextureScaleMode(target, SDL_ScaleModeLinear);
    std::unique_ptr<Renderer> renderer(new Renderer(sdl, width, height));
    renderer->m_target = target;
    renderer->m_window = &window;
    renderer->m_description = description;
    SDL_AddEventWatch(&Renderer::WatchEvents, renderer.get());
    Log::Info("drawing with " + description);
    return renderer;
}

// SDL calls this as an event is queued, possibly on another thread, so it only sets atomic flags
// and leaves the drawing to RenderFrame. SDL ignores the return value of a watch.
int Renderer::WatchEvents(void* self, SDL_Event* event) {
    auto* renderer = static_cast<Renderer*>(self);
    if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) {
        renderer->m_targetLost = true;
    } else if (event->type == SDL_WINDOWEVENT && renderer->m_window &&
               event->window.windowID == SDL_GetWindowID(renderer->m_window->sdlWindow())) {
        // These events leave the picture itself intact, so they ask for another present and not
        // for a redraw.
        switch (event->window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED: renderer->m_presentPending = true; break;
            default: break;
        }
    }
    return 0;
}

// The engine's callback captures `this`; the destructor clears it again if the engine is still
// current. Installing a second renderer makes that one the answer of Installed().
void Renderer::Install(Engine& engine) {
    engine.SetRenderer([this] { RenderFrame(); });
    m_installedIn = &engine;
    g_installed = this;
}

Renderer* Renderer::Installed() {
    if (!g_installed || !Engine::HasCurrent()) return nullptr;
    // Compares engines by address: a renderer installed in one engine is not returned while
    // another is current.
    return &Engine::Current() == g_installed->m_installedIn ? g_installed : nullptr;
}

// Makes the new screen first and drops the old one only once that worked. On failure the old
// screen stays whole, RenderFrame skips the frame, and the next frame tries again.
bool Renderer::FollowScreenSize() {
    const int width = Screen::width(), height = Screen::height();
    if ((!m_target && !m_surface) || (width == m_width && height == m_height)) return true;
    std::string error;
    SDL_Texture* target = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* software = nullptr;
    if (m_target) {
        target = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!target) error = SDL_GetError();
        else SDL_SetTextureScaleMode(target, SDL_ScaleModeLinear);
    } else {
        MakeSoftwareScreen(width, height, surface, software, &error);
    }
    if (!target && !software) {
        Log::Error("cannot make the screen for the new size: " + error);
        return false;
    }
    // The context's pictures were made for the old size; they belong to the renderer, so they go first.
    m_context.reset();
    if (target) {
        SDL_DestroyTexture(m_target);
        m_target = target;
    } else {
        // A software renderer is bound to the surface it was made for, so both are replaced. The
        // accelerated path keeps its renderer and swaps only the texture.
        SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_surface);
        m_renderer = software;
        m_surface = surface;
    }
    m_width = width;
    m_height = height;
    // This is a new object: a reference taken from context() before the resize no longer refers to
    // anything.
    m_context = std::make_unique<RenderContext>(m_renderer, m_width, m_height);
    if (m_surface) m_context->SetSoftwareTarget(m_surface);
    return true;
}

// The order matters: recover the target, settle the size, draw between BeginFrame and EndFrame,
// then show.
void Renderer::RenderFrame() {
    // A lost target texture holds nothing: the frame is drawn whatever it shows.
    if (m_targetLost.exchange(false)) m_context->Invalidate();
    // The window was resized: the screen takes the new shape before anything is drawn.
    if (!FollowScreenSize()) return;
    if (m_target) SDL_SetRenderTarget(m_renderer, m_target);
    m_context->BeginFrame(Engine::HasCurrent() ? Time::realtimeAsDouble() : 0.0);

    // With an engine but no main camera, the frame is black with no sprites, yet the canvases are
    // still drawn over it.
    Camera* camera = Engine::HasCurrent() ? Camera::main() : nullptr;
    m_context->Clear(camera ? camera->backgroundColor : Color::black());

    m_spritesDrawn = 0;
    if (camera) DrawWorld(*camera);
    if (Engine::HasCurrent()) Canvas::RenderAll(*m_context);
    const bool drew = m_context->EndFrame();
    // Back to the window as the target, which Present draws to.
    if (m_target) SDL_SetRenderTarget(m_renderer, nullptr);

    if (!m_window) {
        // SDL may batch draw commands; flushing gets them into the surface's pixels even though
        // nothing is presented.
        if (drew) SDL_RenderFlush(m_renderer);
        return;
    }
    // The flag is read and cleared only when nothing was drawn, so a request that arrives with a
    // drawn frame is honoured on the next unchanged one.
    if (drew || m_presentPending.exchange(false)) Present();
}

void Renderer::Present() {
    if (m_surface) {
        PresentSoftware();
        return;
    }
    // Black fills whatever bars the letter box leaves around the picture.
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    int outputW = 0;
    int outputH = 0;
    // Output size is in pixels, which can differ from the window's size on high-density displays.
    SDL_GetRendererOutputSize(m_renderer, &outputW, &outputH);
    const RectF box = Window::Letterbox({static_cast<float>(outputW), static_cast<float>(outputH)},
                                        {static_cast<float>(m_width), static_cast<float>(m_height)});
    const SDL_FRect dst{box.x, box.y, box.w, box.h};
    SDL_RenderCopyF(m_renderer, m_target, nullptr, &dst);
    SDL_RenderPresent(m_renderer);
}

void Renderer::PresentSoftware() {
    // The surface is read directly below, so batched commands must have reached it first.
    SDL_RenderFlush(m_renderer);
    // The window owns this surface and SDL replaces it when the window is resized, so it is
    // fetched for each present and never freed here.
    SDL_Surface* out = SDL_GetWindowSurface(m_window->sdlWindow());
    if (!out) return;
    const RectF box = Window::Letterbox({static_cast<float>(out->w), static_cast<float>(out->h)},
                                        {static_cast<float>(m_width), static_cast<float>(m_height)});
    SDL_Rect dst{static_cast<int>(std::lround(box.x)), static_cast<int>(std::lround(box.y)),
                 static_cast<int>(std::lround(box.w)), static_cast<int>(std::lround(box.h))};
    if (dst.w <= 0 || dst.h <= 0) return;
    // Bars exist only when the picture does not cover the whole window; otherwise clearing is
    // skipped.
    if (dst.w != out->w || dst.h != out->h) SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
    SDL_Surface* shown = m_surface;
    if (dst.w != m_width || dst.h != m_height) {
        // Smooth, not blocky: stretched in the screen's own format, then copied.
        if (!m_stretched || m_stretched->w != dst.w || m_stretched->h != dst.h) {
            if (m_stretched) SDL_FreeSurface(m_stretched);
            m_stretched = SDL_CreateRGBSurfaceWithFormat(0, dst.w, dst.h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (m_stretched) SDL_SetSurfaceBlendMode(m_stretched, SDL_BLENDMODE_NONE);
        }
        // Returning before SDL_UpdateWindowSurface leaves the window showing what it had.
        if (!m_stretched || SDL_SoftStretchLinear(m_surface, nullptr, m_stretched, nullptr) != 0) return;
        shown = m_stretched;
    }
    SDL_BlitSurface(shown, nullptr, out, &dst);
    SDL_UpdateWindowSurface(m_window->sdlWindow());
}

namespace {
// Walks depth-first: an object's own sprites come before its children's, which gives the hierarchy
// order. An inactive object cuts off its whole subtree, so testing activeSelf on the way down is
// enough.
void CollectTree(GameObject& object, std::vector<SpriteRenderer*>& out) {
    if (!object.activeSelf()) return;
    for (int i = 0; i < object.componentCount(); ++i)
        if (auto* sprite = dynamic_cast<SpriteRenderer*>(&object.GetComponentAt(i))) out.push_back(sprite);
    for (int i = 0; i < object.childCount(); ++i) CollectTree(object.GetChild(i), out);
}
}  // namespace

void Renderer::CollectSprites() {
    std::vector<SpriteRenderer*>& found = m_found;
    found.clear();
    for (Scene* scene : SceneManager::LoadedScenes())
        for (int i = 0; i < scene->rootCount(); ++i) CollectTree(scene->GetRoot(i), found);
    m_drawList.clear();
    for (SpriteRenderer* sprite : found) {
        // Skipped sprites take no sequence number, so sequences run without gaps and match the
        // position in the unsorted list.
        if (!sprite->enabled() || !sprite->sprite || !sprite->sprite->FetchPixelsToShow()) continue;
        m_drawList.push_back(DrawItem{sprite, sprite->sortingOrder, static_cast<int>(m_drawList.size())});
    }
    // std::sort is not stable, so the sequence breaks ties. Sorting orders 1, 0, 1 with sequences
    // 0, 1, 2 come out as sequences 1, 0, 2, and later items are drawn over earlier ones.
    std::sort(m_drawList.begin(), m_drawList.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.sequence < b.sequence;
    });
}

void Renderer::DrawWorld(const Camera& camera) {
    CollectSprites();
    const Vector3 eye = camera.transform().position();
    const float pixelsPerUnit = 1.0f / camera.unitsPerPixel();
    const float halfW = static_cast<float>(m_width) * 0.5f;
    const float halfH = static_cast<float>(m_height) * 0.5f;

    for (const DrawItem& item : m_drawList) {
        const SpriteRenderer& renderer = *item.renderer;
        const Sprite& sprite = *renderer.sprite;
        // Guards the divisions by pixelsPerUnit below.
        if (sprite.pixelsPerUnit <= 0.0f) continue;
        const Matrix4 world = renderer.transform().localToWorldMatrix();
        // The object's x and y axes as they land on the screen plane give its 2D rotation, scale and
        // mirroring (a 180-degree turn about y shows as a mirror image).
        const Vector3 xAxis = world.MultiplyVector({1.0f, 0.0f, 0.0f});
        const Vector3 yAxis = world.MultiplyVector({0.0f, 1.0f, 0.0f});
        // Leaving out z foreshortens tilted sprites: turned 60 degrees about y, the x axis has a
        // screen length of 0.5 and the sprite is half as wide.
        const float scaleX = std::hypot(xAxis.x, xAxis.y);
        const float scaleY = std::hypot(yAxis.x, yAxis.y);
        if (scaleX <= 0.0f || scaleY <= 0.0f) continue;
        // The sign of the cross product tells whether the axes changed handedness. Axes (-1, 0)
        // and (0, 1) give -1, so that object is mirrored.
        const bool mirrored = xAxis.x * yAxis.y - xAxis.y * yAxis.x < 0.0f;
        const float angle = std::atan2(xAxis.y, xAxis.x) * kRadiansToDegrees;

        const RectF region = sprite.region();
        // From source pixels to world units to screen pixels: a 200-pixel region at 100 per unit,
        // scaled by 1.5, is 3 units wide, or 150 pixels when the camera shows 50 pixels per unit.
        const float w = region.w / sprite.pixelsPerUnit * scaleX * pixelsPerUnit;
        const float h = region.h / sprite.pixelsPerUnit * scaleY * pixelsPerUnit;
        const bool flipX = renderer.flipX;
        // A mirrored object is drawn as a rotation plus a vertical flip. For a 180-degree turn
        // about y the angle is already 180 degrees; adding the vertical flip leaves just a
        // left-right mirror image. If flipY is set too, the two cancel.
        const bool flipY = renderer.flipY != mirrored;
        // Flipping mirrors the picture about its pivot, so the pivot's place in the picture mirrors too.
        const float pivotX = flipX ? 1.0f - sprite.pivot.x : sprite.pivot.x;
        const float pivotY = flipY ? 1.0f - sprite.pivot.y : sprite.pivot.y;
        const Vector3 at = world.translation();
        // World y points up and screen y down, hence the subtraction. With the eye at the origin,
        // an 800x600 screen and 100 pixels per unit, (1, 2) lands on (500, 100).
        const Vector2 pixel{(at.x - eye.x) * pixelsPerUnit + halfW, halfH - (at.y - eye.y) * pixelsPerUnit};
        // The sprite's pivot is measured from the bottom, this one from the top: 0.25 of an
        // 80-pixel height becomes 60. Subtracting it from `pixel` puts the pivot exactly on the
        // object's position.
        const Vector2 pivot{pivotX * w, (1.0f - pivotY) * h};
        m_context->DrawBitmap(*sprite.FetchPixelsToShow(), region,
                              {pixel.x - pivot.x, pixel.y - pivot.y, w, h}, renderer.color, angle, pivot,
                              flipX, flipY);
        ++m_spritesDrawn;
    }
}

// Reads the simulated screen, not the window, so letter-box bars and stretching are not in the
// picture.
Bitmap Renderer::Screenshot() {
    Bitmap shot = Bitmap::Make(m_width, m_height, "screenshot");
    if (m_target) {
        // SDL reads from the current target, so the texture is selected for the read and the
        // window restored after it.
        SDL_SetRenderTarget(m_renderer, m_target);
        if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot.pixels.data(), m_width * 4) != 0)
            Log::Error(std::string("cannot read the screen back: ") + SDL_GetError());
        SDL_SetRenderTarget(m_renderer, nullptr);
    } else {
        SDL_RenderFlush(m_renderer);
        // Converts the surface's format and row pitch to tightly packed RGBA, four bytes per
        // pixel.
        SDL_ConvertPixels(m_width, m_height, m_surface->format->format, m_surface->pixels, m_surface->pitch,
                          SDL_PIXELFORMAT_RGBA32, shot.pixels.data(), m_width * 4);
    }
    // What the player saw is opaque, whatever blending left in the alpha channel.
    for (size_t i = 3; i < shot.pixels.size(); i += 4) shot.pixels[i] = 255;
    return shot;
}

bool Renderer::SavePng(const std::string& path) { return SavePng(Screenshot(), path); }

bool Renderer::SavePng(const Bitmap& bitmap, const std::string& path) {
    if (bitmap.width <= 0 || bitmap.height <= 0) {
        Log::Error("cannot save an empty picture to " + path);
        return false;
    }
    // A failure to create the folder is not reported here; IMG_SavePNG then fails and that is
    // logged.
    std::error_code ignored;
    // A bare file name such as "shot.png" has an empty parent, so no folder is created.
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
    // The surface borrows the bitmap's pixels without copying them, so the bitmap must stay alive
    // until it is freed. The const_cast only satisfies SDL's signature; saving reads the pixels.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bitmap.pixels.data()),
                                                              bitmap.width, bitmap.height, 32, bitmap.width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(std::string("cannot save ") + path + ": " + SDL_GetError());
        return false;
    }
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    // Frees the wrapper only; the pixels still belong to the bitmap.
    SDL_FreeSurface(surface);
    if (!saved) Log::Error(std::string("cannot save ") + path + ": " + IMG_GetError());
    return saved;
}

}  // namespace tw
