/*
 * Polls callbacks late in each frame and writes to interface objects only when the answer has
 * changed, so state kept elsewhere needs no notification code. An empty callback leaves a caption
 * alone but counts as false for dimming and showing. The sliding hint keeps its own clock instead,
 * and LocalizedOr fills a value into translated text.
 */
#include "frontend/LiveCaption.h"

#include <algorithm>
#include <cmath>

#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "words/TextOr.h"

namespace tw {

void LiveCaption::Refresh() {
    if (!label || !compose) return;
    std::string text = compose();
    if (text != label->text) label->text = std::move(text);
}

// Runs once, just before the first dimming, while the colours are still the undimmed ones. An
// empty reference stores white to keep the indices in step, so both lists must keep their size and
// order afterwards.
void DimWhile::Remember() {
    m_imageColors.clear();
    m_textColors.clear();
    for (const Ref<Image>& image : images) m_imageColors.push_back(image ? image->color : Color::white());
    for (const Ref<Text>& text : texts) m_textColors.push_back(text ? text->color : Color::white());
    m_remembered = true;
}

void DimWhile::Refresh() {
    const bool now = dimmed && dimmed();
    if (now == m_dimmed) return;
    if (!m_remembered) Remember();
    m_dimmed = now;
    // Grey of the same lightness and half seen: the colour goes, the shape stays in place.
    auto shade = [this](Color c) {
        // Shading starts from the remembered colour, so repeated dimming never compounds. Opaque
        // pure red becomes grey 0.3 at opacity 0.45 with the default fade.
        if (!m_dimmed) return c;
        const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        return Color(grey, grey, grey, c.a * fade);
    };
    for (std::size_t i = 0; i < images.size(); ++i)
        if (images[i]) images[i]->color = shade(m_imageColors[i]);
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (texts[i]) texts[i]->color = shade(m_textColors[i]);
}

void ShownWhile::Refresh() {
    if (!target) return;
    const bool now = shown && shown();
    if (target->activeSelf() != now) target->SetActive(now);
}

void SlideHint::LateUpdate() {
    m_age += Time::unscaledDeltaTime();
    // A pause at each end of the stroke, so it reads as a drag and not a wobble.
    const float cycle = std::max(seconds, 0.01f) * 1.5f;
    // With the default 1.2 seconds the cycle is 1.8: t reaches 1 at 1.2 and the clamp holds it
    // there for 0.6 before the jump back to `from`. The 0.01 floor keeps a zero duration from
    // dividing by zero.
    const float t = std::clamp(std::fmod(m_age, cycle) / std::max(seconds, 0.01f), 0.0f, 1.0f);
    const float eased = t * t * (3.0f - 2.0f * t);
    RectTransform::Of(gameObject()).SetAnchoredPosition(from + (to - from) * eased);
}

std::string LocalizedOr(const std::string& key, const std::string& english, const std::string& value) {
    std::string text = TextOr(key, english);
    // Replaces the first placeholder only, and a "{0}" inside the value is not expanded again.
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

}  // namespace tw
