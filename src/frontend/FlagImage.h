#pragma once
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

namespace tw {

/// Shows the flag of the current language on the image of its object.
class FlagImage : public Component {
public:
    /// Six sprites in language-index order (English, Spanish, Portuguese, French, German, Italian).
    std::vector<std::shared_ptr<const Sprite>> flags;
    Ref<Image> img;

    void Awake() override;
    /// Shows the flag of the language the manager is in.
    void Start() override;
    /// Shows flags[i]; an index without a flag leaves the image as it is.
    void changeFlag(int i);
};

}  // namespace tw
