/*
 * Finds the image in Awake, ahead of Start's first flag; without a localization manager the sprite
 * already on the image stays until changeFlag is called.
 */
#include "frontend/FlagImage.h"

#include "engine/GameObject.h"
#include "words/LocalizationManager.h"

namespace tw {

void FlagImage::Awake() { img = GetComponent<Image>(); }

void FlagImage::Start() {
    if (LocalizationManager::instance) changeFlag(LocalizationManager::instance->getActualLanguageInt());
}

void FlagImage::changeFlag(int i) {
    if (!img || i < 0 || i >= static_cast<int>(flags.size())) return;
    img->sprite = flags[static_cast<std::size_t>(i)];
}

}  // namespace tw
