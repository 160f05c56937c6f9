/*
 * Picks a theme that differs from the one remembered in the preferences, where it can, and puts a
 * theme's sprites on the background displays. DrawLevelSkin stores the new name and starts drawing
 * the art before it returns. ApplyLevelBackgrounds treats the static layer's children as displays,
 * but the other layers' children as groups of displays.
 */
#include "run/LevelSkinDraw.h"

#include <algorithm>
#include <string>

#include "engine/Assert.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "run/LevelSkins.h"

namespace tw {

namespace {

// The vector must not be empty, as no index would be valid.
std::size_t UniformIndex(const std::vector<LevelSkin>& skins) {
    return static_cast<std::size_t>(Random::Range(0, static_cast<int>(skins.size())));
}

/// Display i of `displays`' children shows sprites[i], or is switched off past the end of `sprites`.
void Dress(const GameObject& displays, const std::vector<LevelSkin::SpritePtr>& sprites) {
    for (int i = 0; i < displays.childCount(); ++i) {
        auto* display = displays.GetChild(i).GetComponent<SpriteRenderer>();
        // A child without a renderer still uses up its index, so the sprite at that position is
        // not shown.
        if (!display) continue;
        if (i < static_cast<int>(sprites.size()))
            display->sprite = sprites[static_cast<std::size_t>(i)];
        else
            display->SetEnabled(false);
    }
}

void DressLayer(GameObject* layer, const std::vector<LevelSkin::SpritePtr>& sprites) {
    if (!layer) return;
    for (int g = 0; g < layer->childCount(); ++g) Dress(layer->GetChild(g), sprites);
}

}  // namespace

const LevelSkin& DrawLevelSkin(const std::vector<LevelSkin>& skins) {
    TW_ASSERT(!skins.empty(), "DrawLevelSkin() called without any level skin to draw from");
    const std::string stored = Prefs::GetString(kBackgroundPrefKey);
    std::size_t index = UniformIndex(skins);
    const bool anotherExists = std::any_of(skins.begin(), skins.end(),
                                           [&](const LevelSkin& s) { return s.LevelName != stored; });
    // With themes A, B, C and B stored, a draw of 1 is repeated until it gives 0 or 2.
    if (!stored.empty() && anotherExists)
        while (skins[index].LevelName == stored) index = UniformIndex(skins);
    Prefs::SetString(kBackgroundPrefKey, skins[index].LevelName);
    // Chosen as its scene is built, behind the curtain: its pictures are ready when it first shows.
    DrawLevelSkinArtAhead(skins[index]);
    // The reference points into the caller's vector, which must outlive it unchanged.
    return skins[index];
}

void ApplyLevelBackgrounds(const LevelSkin& skin, GameObject* staticLayer, GameObject* background3,
                           GameObject* background2, GameObject* background1) {
    if (staticLayer) Dress(*staticLayer, skin.StaticBackground);
    DressLayer(background3, skin.Background3);
    DressLayer(background2, skin.Background2);
    DressLayer(background1, skin.Background1);
}

}  // namespace tw
