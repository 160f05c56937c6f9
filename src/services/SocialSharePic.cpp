#include "services/SocialSharePic.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "engine/Bitmap.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Renderer.h"
#include "engine/SafeFile.h"
#include "engine/ShareSheet.h"

namespace tw {
namespace {

/// Writes the frame as a PNG of three 8-bit channels: the screen has no transparency to keep.
bool SaveRgbPng(const Bitmap& frame, const std::string& path) {
    if (frame.width <= 0 || frame.height <= 0) {
        Log::Error("The screen capture is empty; nothing written to " + path);
        return false;
    }
    const std::size_t count = static_cast<std::size_t>(frame.width) * frame.height;
    std::vector<std::uint8_t> rgb(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        rgb[i * 3 + 0] = frame.pixels[i * 4 + 0];
        rgb[i * 3 + 1] = frame.pixels[i * 4 + 1];
        rgb[i * 3 + 2] = frame.pixels[i * 4 + 2];
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgb.data(), frame.width, frame.height, 24,
                                                              frame.width * 3, SDL_PIXELFORMAT_RGB24);
    if (!surface) {
        Log::Error(std::string("Cannot write the screen capture ") + path + ": " + SDL_GetError());
        return false;
    }
    // A new file of its own renamed over the last capture: never written through a link planted there.
    const std::string temporary = SafeFile::UniqueTempName(path);
    const int fd = SafeFile::Create(temporary);
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (file == nullptr) {
        if (fd >= 0) ::close(fd);
        SDL_FreeSurface(surface);
        Log::Error("Cannot write the screen capture " + path + ": " + std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
    bool saved = stream != nullptr && IMG_SavePNG_RW(surface, stream, 1) == 0;
    if (stream == nullptr) std::fclose(file);
    SDL_FreeSurface(surface);
    if (saved && ::rename(temporary.c_str(), path.c_str()) != 0) saved = false;
    if (!saved) {
        ::unlink(temporary.c_str());
        Log::Error(std::string("Cannot write the screen capture ") + path + ": " + IMG_GetError());
    }
    return saved;
}

}  // namespace

void SocialSharePic::Awake() {
    Invokable("startCorutine", [this] { startCorutine(); });
}

void SocialSharePic::OnDisable() {
    // Deactivating the object kills the routine: without this the elements would stay hidden and the
    // button dead. Disabling only the component leaves the routine running, so then nothing changes.
    if (!isSharing || gameObject().activeInHierarchy()) return;
    CancelInvoke("startCorutine");
    FinishSharing();
}

void SocialSharePic::ButtonShare() {
    if (isSharing) return;
    isSharing = true;
    SetListedEnabled(false);
    const std::string& key = hiscore ? hiScoreLocalizationId : normalMatchLocalizationId;
    message = lookUpText ? lookUpText(key) : key;
    Invoke("startCorutine", kStartDelay);
}

void SocialSharePic::startCorutine() {
    if (!gameObject().activeInHierarchy()) {
        Log::Warning("Screenshot sharing abandoned: \"" + gameObject().name() + "\" is not active");
        FinishSharing();
        return;
    }
    StartRoutine("ShareScreenshot", ShareScreenshot());
}

Routine SocialSharePic::ShareScreenshot() {
    // The frame drawn with the elements hidden is complete only after rendering.
    co_await EndOfFrame{};

    if (Renderer* renderer = Renderer::Installed()) {
        const std::string path = Platform::CacheFolder() + "/" + kFileName;
        bool saved = false;
        {
            const Bitmap frame = renderer->Screenshot();
            saved = SaveRgbPng(frame, path);
        }  // the frame's memory goes before the share sheet opens
        if (saved && ShareSheet::Share(path, kSubject, message) && onShared) onShared();
    } else {
        Log::Warning("No screen to capture (no renderer installed): nothing shared");
    }
    FinishSharing();
}

void SocialSharePic::FinishSharing() {
    SetListedEnabled(true);
    isSharing = false;
}

void SocialSharePic::SetListedEnabled(bool enabled) {
    for (const Ref<Image>& image : imagesToDisable)
        if (image) image->SetEnabled(enabled);
    for (const Ref<Text>& text : textsToDisable)
        if (text) text->SetEnabled(enabled);
    for (const Ref<Text>& text : textsToDisableUI)
        if (text) text->SetEnabled(enabled);
}

}  // namespace tw
