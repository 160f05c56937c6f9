/*
 * Fades by running one routine at a time: fadeIn and fadeOut stop the object's routines and start
 * their own, which reads the element's colour once and then writes its copy back with a new alpha
 * each frame. TargetColor is the one place that maps the fade kind to an element, so reading and
 * writing reach the same colour.
 */
#include "frontend/Fade.h"

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RichText.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/Time.h"

namespace tw {

namespace {
// The engine draws rich text of both kinds with one label type, so both kinds find a RichText.
Color* TargetColor(const GameObject& object, fadeType f) {
    switch (f) {
        case fadeType::texto:
            if (Text* text = PlainTextOf(object)) return &text->color;
            break;
        case fadeType::imagen:
            if (auto* image = object.GetComponent<Image>()) return &image->color;
            break;
        case fadeType::sprite:
            if (auto* sprite = object.GetComponent<SpriteRenderer>()) return &sprite->color;
            break;
        case fadeType::textPro:
        case fadeType::textProUGUI:
            if (auto* rich = object.GetComponent<RichText>()) return &rich->color;
            break;
    }
    return nullptr;
}
}  // namespace

bool Fade::ReadColor(Color& color) const {
    const Color* target = TargetColor(gameObject(), f);
    if (!target) {
        // A missing element ends the routine before its first step, leaving `faded` as it was.
        Log::Warning("Fade on \"" + gameObject().name() + "\" finds nothing of its kind to fade");
        return false;
    }
    color = *target;
    return true;
}

void Fade::WriteColor(Color color) const {
    if (Color* target = TargetColor(gameObject(), f)) *target = color;
}

void Fade::fadeIn() {
    StopAllRoutines();
    StartRoutine("fIn", fIn());
}

void Fade::fadeOut() {
    StopAllRoutines();
    StartRoutine("fOut", fOut());
}

void Fade::fade() {
    // `faded` changes only when a fade finishes, so a call in the middle of a fade-in starts
    // another fade-in from the current alpha, not a fade-out.
    if (faded)
        fadeOut();
    else
        fadeIn();
}

void Fade::setOut() {
    Color color;
    if (ReadColor(color)) {
        color.a = 0.0f;
        WriteColor(color);
    }
    faded = false;
}

Routine Fade::fIn() {
    Color color;
    if (!ReadColor(color)) co_return;
    while (color.a < 1.0f) {
        // With `speed` at 2, a fade from 0 takes about half a second. The colour is a copy taken
        // at the start, so red, green or blue set elsewhere meanwhile are overwritten.
        color.a += Time::deltaTime() * speed;
        WriteColor(color);
        co_await EndOfFrame{};
    }
    faded = true;
}

Routine Fade::fOut() {
    Color color;
    if (!ReadColor(color)) co_return;
    while (color.a > 0.0f) {
        color.a -= Time::deltaTime() * speed;
        WriteColor(color);
        co_await EndOfFrame{};
    }
    faded = false;
}

}  // namespace tw
