/*
 * Shows a notice in a small SDL window built for the purpose, or in SDL's own message box when
 * that window cannot be made. Show tries ShowOwnWindow first, and a false from it means nothing
 * was drawn, so the fallback never shows the text twice. The window's height follows from the
 * wrapped text, which is rendered once before the window exists and kept for later redraws. A
 * blocking event loop then runs until a key, a click or a close request ends it.
 */
#include "app/NoticeWindow.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/Font.h"

namespace tw::NoticeWindow {
namespace {

constexpr int kWidth = 520;
constexpr int kMargin = 28;
constexpr int kButtonWidth = 160;
constexpr int kButtonHeight = 56;
constexpr SDL_Color kPaper{255, 248, 236, 255};
constexpr SDL_Color kInk{43, 35, 80, 255};
constexpr SDL_Color kButton{76, 175, 80, 255};
constexpr SDL_Color kButtonText{255, 255, 255, 255};

/// Draws `surface` (freed here) at `x`, `y`.
void Blit(SDL_Renderer* renderer, SDL_Surface* surface, int x, int y) {
    // Accepts null, so a failed text render can be passed straight in. The size is read from the
    // surface before it is freed, and the free also happens when no texture could be made.
    if (surface == nullptr) return;
    if (SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface)) {
        const SDL_Rect to{x, y, surface->w, surface->h};
        SDL_RenderCopy(renderer, texture, nullptr, &to);
        SDL_DestroyTexture(texture);
    }
    SDL_FreeSurface(surface);
}

bool ShowOwnWindow(const std::string& text, const std::string& ok) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) return false;
    TTF_Font* font = Font::Get(FontFace::Regular, 20);
    TTF_Font* bold = Font::Get(FontFace::Bold, 22);
    if (font == nullptr || bold == nullptr) return false;
    // The wrap width is the window less a margin on each side: 520 - 2 * 28 = 464 pixels.
    SDL_Surface* words = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), kInk, kWidth - 2 * kMargin);
    if (words == nullptr) return false;
    // Margin, text, margin, button, margin. Text 60 pixels high gives 28 + 60 + 28 + 56 + 28 =
    // 200, which puts the top of the button at 200 - 28 - 56 = 116, one margin below the text.
    const int height = kMargin + words->h + kMargin + kButtonHeight + kMargin;
    SDL_Window* window = SDL_CreateWindow("Tarnwhistle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                          height, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    // Covers both failures, since a null window leaves the renderer null too. Only what was
    // already made is released.
    if (renderer == nullptr) {
        SDL_FreeSurface(words);
        if (window) SDL_DestroyWindow(window);
        return false;
    }
    const SDL_Rect button{(kWidth - kButtonWidth) / 2, height - kMargin - kButtonHeight, kButtonWidth, kButtonHeight};
    const auto draw = [&] {
        SDL_SetRenderDrawColor(renderer, kPaper.r, kPaper.g, kPaper.b, 255);
        SDL_RenderClear(renderer);
        // The texture is made anew for each drawing, but the surface has to outlive the loop, so
        // it is not passed to Blit, which would free it.
        if (SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, words)) {
            const SDL_Rect to{kMargin, kMargin, words->w, words->h};
            SDL_RenderCopy(renderer, texture, nullptr, &to);
            SDL_DestroyTexture(texture);
        }
        SDL_SetRenderDrawColor(renderer, kButton.r, kButton.g, kButton.b, 255);
        SDL_RenderFillRect(renderer, &button);
        // The ring the game draws round a focused button: OK is the one thing to press.
        SDL_SetRenderDrawColor(renderer, 255, 214, 0, 255);
        // Three outlines, each one pixel further out, make a ring three pixels thick that lies
        // wholly outside the button.
        for (int i = 1; i <= 3; ++i) {
            const SDL_Rect ring{button.x - i, button.y - i, button.w + 2 * i, button.h + 2 * i};
            SDL_RenderDrawRect(renderer, &ring);
        }
        if (SDL_Surface* label = TTF_RenderUTF8_Blended(bold, ok.c_str(), kButtonText)) {
            // Blit frees the label; its width and height are read for the centring before the
            // call.
            Blit(renderer, label, button.x + (button.w - label->w) / 2, button.y + (button.h - label->h) / 2);
        }
        SDL_RenderPresent(renderer);
    };
    draw();
    for (bool done = false; !done;) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 500) == 0) {
            draw();  // no compositor keeps the picture: an exposed window is drawn again
            continue;
        }
        switch (event.type) {
            case SDL_QUIT:
                done = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) done = true;
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED) draw();
                break;
            case SDL_KEYDOWN: {
                const SDL_Keycode key = event.key.keysym.sym;
                // Plain assignment is enough here: done is still false whenever an event is
                // handled, so another key cannot undo an earlier request to close.
                done = key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE || key == SDLK_SPACE;
                break;
            }
            case SDL_MOUSEBUTTONUP: {
                const SDL_Point at{event.button.x, event.button.y};
                done = event.button.button == SDL_BUTTON_LEFT && SDL_PointInRect(&at, &button);
                break;
            }
            default:
                break;
        }
    }
    SDL_FreeSurface(words);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return true;
}

}  // namespace

bool Show(const std::string& text, const std::string& ok) {
    // The fallback does not use `ok`; the message box brings its own button.
    if (ShowOwnWindow(text, ok)) return true;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Tarnwhistle", text.c_str(), nullptr) == 0;
}

}  // namespace tw::NoticeWindow
