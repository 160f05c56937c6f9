#include "engine/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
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

void Fail(std::string* error, std::string message) {
    Log::Error(message);
    if (error) *error = std::move(message);
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, int width, int height)
    : m_renderer(renderer), m_width(width), m_height(height),
      m_context(std::make_unique<RenderContext>(renderer, width, height)) {
    Screen::SetSize(width, height);
}

Renderer::~Renderer() {
    if (g_installed == this) g_installed = nullptr;
    if (m_installedIn && Engine::HasCurrent() && &Engine::Current() == m_installedIn) m_installedIn->SetRenderer({});
    // Textures belong to the SDL renderer: free them before it goes.
    m_context.reset();
    if (m_target) SDL_DestroyTexture(m_target);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
}

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height, std::string* error) {
    if (width <= 0 || height <= 0) {
        Fail(error, "an offscreen screen needs a size of at least 1x1 pixels");
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Fail(error, std::string("cannot make the offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    if (!sdl) {
        Fail(error, std::string("cannot make the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    std::unique_ptr<Renderer> renderer(new Renderer(sdl, width, height));
    renderer->m_surface = surface;
    return renderer;
}

std::unique_ptr<Renderer> Renderer::CreateForWindow(Window& window, std::string* error) {
    constexpr Uint32 kAccelerated = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* sdl = SDL_CreateRenderer(window.sdlWindow(), -1, kAccelerated);
    if (!sdl) {
        Log::Warning(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
        sdl = SDL_CreateRenderer(window.sdlWindow(), -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!sdl) {
        Fail(error, std::string("cannot make a renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    const int width = window.screenWidth();
    const int height = window.screenHeight();
    SDL_Texture* target =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!target) {
        Fail(error, std::string("cannot make the screen texture: ") + SDL_GetError());
        SDL_DestroyRenderer(sdl);
        return nullptr;
    }
    // The simulated screen is scaled to the window: smooth, not blocky.
    SDL_SetTextureScaleMode(target, SDL_ScaleModeLinear);
    std::unique_ptr<Renderer> renderer(new Renderer(sdl, width, height));
    renderer->m_target = target;
    renderer->m_window = &window;
    return renderer;
}

void Renderer::Install(Engine& engine) {
    engine.SetRenderer([this] { RenderFrame(); });
    m_installedIn = &engine;
    g_installed = this;
}

Renderer* Renderer::Installed() {
    if (!g_installed || !Engine::HasCurrent()) return nullptr;
    return &Engine::Current() == g_installed->m_installedIn ? g_installed : nullptr;
}

bool Renderer::FollowScreenSize() {
    if (!m_target || (Screen::width() == m_width && Screen::height() == m_height)) return true;
    SDL_Texture* target = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                            Screen::width(), Screen::height());
    if (!target) {
        Log::Error(std::string("cannot make the screen texture for the new size: ") + SDL_GetError());
        return false;
    }
    SDL_SetTextureScaleMode(target, SDL_ScaleModeLinear);
    // The context's pictures were made for the old size; they belong to the renderer, so they go first.
    m_context.reset();
    SDL_DestroyTexture(m_target);
    m_target = target;
    m_width = Screen::width();
    m_height = Screen::height();
    m_context = std::make_unique<RenderContext>(m_renderer, m_width, m_height);
    return true;
}

void Renderer::RenderFrame() {
    // The window was resized: the screen texture takes the new shape before anything is drawn.
    if (!FollowScreenSize()) return;
    if (m_target) SDL_SetRenderTarget(m_renderer, m_target);
    m_context->BeginFrame(Engine::HasCurrent() ? Time::realtimeAsDouble() : 0.0);

    Camera* camera = Engine::HasCurrent() ? Camera::main() : nullptr;
    const Color clear = camera ? camera->backgroundColor : Color::black();
    SDL_SetRenderDrawColor(m_renderer, Color::Byte(clear.r), Color::Byte(clear.g), Color::Byte(clear.b), 255);
    SDL_RenderClear(m_renderer);

    m_spritesDrawn = 0;
    if (camera) DrawWorld(*camera);
    if (Engine::HasCurrent()) Canvas::RenderAll(*m_context);
    m_context->EndFrame();

    if (!m_target) {
        SDL_RenderFlush(m_renderer);
        return;
    }
    SDL_SetRenderTarget(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    int outputW = 0;
    int outputH = 0;
    SDL_GetRendererOutputSize(m_renderer, &outputW, &outputH);
    const RectF box = Window::Letterbox({static_cast<float>(outputW), static_cast<float>(outputH)},
                                        {static_cast<float>(m_width), static_cast<float>(m_height)});
    const SDL_FRect dst{box.x, box.y, box.w, box.h};
    SDL_RenderCopyF(m_renderer, m_target, nullptr, &dst);
    SDL_RenderPresent(m_renderer);
}

namespace {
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
        if (!sprite->enabled() || !sprite->sprite || !sprite->sprite->pixels()) continue;
        m_drawList.push_back(DrawItem{sprite, sprite->sortingOrder, static_cast<int>(m_drawList.size())});
    }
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
        if (sprite.pixelsPerUnit <= 0.0f) continue;
        const Matrix4 world = renderer.transform().localToWorldMatrix();
        // The object's x and y axes as they land on the screen plane give its 2D rotation, scale and
        // mirroring (a 180-degree turn about y shows as a mirror image).
        const Vector3 xAxis = world.MultiplyVector({1.0f, 0.0f, 0.0f});
        const Vector3 yAxis = world.MultiplyVector({0.0f, 1.0f, 0.0f});
        const float scaleX = std::hypot(xAxis.x, xAxis.y);
        const float scaleY = std::hypot(yAxis.x, yAxis.y);
        if (scaleX <= 0.0f || scaleY <= 0.0f) continue;
        const bool mirrored = xAxis.x * yAxis.y - xAxis.y * yAxis.x < 0.0f;
        const float angle = std::atan2(xAxis.y, xAxis.x) * kRadiansToDegrees;

        const RectF region = sprite.region();
        const float w = region.w / sprite.pixelsPerUnit * scaleX * pixelsPerUnit;
        const float h = region.h / sprite.pixelsPerUnit * scaleY * pixelsPerUnit;
        const bool flipX = renderer.flipX;
        const bool flipY = renderer.flipY != mirrored;
        // Flipping mirrors the picture about its pivot, so the pivot's place in the picture mirrors too.
        const float pivotX = flipX ? 1.0f - sprite.pivot.x : sprite.pivot.x;
        const float pivotY = flipY ? 1.0f - sprite.pivot.y : sprite.pivot.y;
        const Vector3 at = world.translation();
        const Vector2 pixel{(at.x - eye.x) * pixelsPerUnit + halfW, halfH - (at.y - eye.y) * pixelsPerUnit};
        const Vector2 pivot{pivotX * w, (1.0f - pivotY) * h};
        m_context->DrawBitmap(*sprite.pixels(), region, {pixel.x - pivot.x, pixel.y - pivot.y, w, h}, renderer.color,
                              angle, pivot, flipX, flipY);
        ++m_spritesDrawn;
    }
}

Bitmap Renderer::Screenshot() {
    Bitmap shot = Bitmap::Make(m_width, m_height, "screenshot");
    if (m_target) {
        SDL_SetRenderTarget(m_renderer, m_target);
        if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot.pixels.data(), m_width * 4) != 0)
            Log::Error(std::string("cannot read the screen back: ") + SDL_GetError());
        SDL_SetRenderTarget(m_renderer, nullptr);
    } else {
        SDL_RenderFlush(m_renderer);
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
    std::error_code ignored;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bitmap.pixels.data()),
                                                              bitmap.width, bitmap.height, 32, bitmap.width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(std::string("cannot save ") + path + ": " + SDL_GetError());
        return false;
    }
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) Log::Error(std::string("cannot save ") + path + ": " + IMG_GetError());
    return saved;
}

}  // namespace tw
