#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "progression/Skin.h"

namespace tw {

class Animator;
class AudioSource;
class GameObject;
class Image;
class LocalizedText;
class PageManager;
class StickerButton;

/// Builds the sticker album from the roster (one slot per character, four or six to a page) and runs
/// the sticker pop-up: an owned sticker flies from its slot to the middle of the screen with its shape
/// and name, and back. The album is built once and kept for the whole run; later visits only reveal
/// the stickers unlocked since. When the screen changes shape the pages are built again for it (slots per
/// page, sizes, resting places), between frames or at the end of the turn or sticker flight under way.
class AlbumManager : public Component {
public:
    static constexpr float kFourSlotsBelowRatio = 1.67f;
    static constexpr const char* kPageName = "Page_";
    static constexpr const char* kSlotName = "Sticker_";

    /// The album manager in use; set when its scene starts.
    static Ref<AlbumManager> instance;

    Ref<GameObject> canvas;
    Prefab sticker;
    Prefab page;
    Prefab popup;
    Prefab popupRate;
    Prefab popupFollow;
    Ref<GameObject> poppedUp;
    Skin skinPopped;
    bool isPopping = false;
    bool stickerIsPopped = false;
    /// The pop-up's "StickerSprite".
    Ref<GameObject> sticker_;
    Ref<GameObject> albumSticker;
    Ref<Image> stickerShapeImage_;
    Ref<LocalizedText> stickerShapeTextLoc_;
    Ref<Animator> shapeAnim;
    /// The state of `shapeAnim` in which the shape symbol is out of sight.
    std::string shapeHiddenState = "Hidden";
    Vector3 startPos;
    Vector2 startSize;
    Vector3 targetPos;
    Vector2 targetSize;
    bool collectionNameIsOnScreen = true;
    float popUpDuration = 3.0f;
    std::vector<Ref<GameObject>> pagesList;
    int pagesNumber = 0;
    Ref<PageManager> pageManager;
    Ref<GameObject> leftArrow, rightArrow;
    std::vector<Ref<StickerButton>> stickerList;
    std::vector<std::shared_ptr<const Sprite>> pageBGs;
    Ref<AudioSource> jukebox;
    AudioClipPtr stickerPopUp, stickerPopDown;
    std::vector<AudioClipPtr> pages;
    std::vector<Ref<LocalizedText>> titleTexts;

    /// Where the rate and follow buttons send the player; the platform's browser unless replaced.
    std::function<bool(const std::string&)> openURL;
    /// Makes the page template for the screen of the moment: after the screen changes shape the pages are
    /// built again from it. Unset, `page` is kept as it is.
    std::function<Prefab()> pageForScreen;
    /// The screen changed shape since the pages were laid out; they are laid out again at the first
    /// moment no page turns and no sticker flies.
    bool layoutPending = false;
    /// The player asked to leave during a page turn or a sticker's flight: the album is left once it ends.
    bool leavePending = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnScreenResized() override;

    /// Lays the album out again for the screen of the moment, as a launch at its shape builds it, if the
    /// screen changed shape and nothing is under way; the page holding the first sticker of the page in
    /// view (or the sticker shown over the album) comes into view. Answers whether the album is now laid
    /// out for the screen.
    bool ApplyPendingLayout();

    void CreateAlbum();
    void NextPage();
    void PreviousPage();
    void UpdateArrows();
    /// A page sound, picked at random.
    void pageTurned();
    void StartPopUp(const Skin& skin_, Vector3 originPos, Vector3 originRot, Vector2 stickerSize,
                    GameObject& albumSticker_);
    void StartPopDown();
    /// Removes the pop-up at once (leaving the album).
    void ClearPoppedUp();
    /// Reveals the stickers unlocked since the album was built or last refreshed.
    void UpdateAlbum();
    void setTitleText();
    void AnimateCollectionName();
    void AnimateCollectionNameOut();
    void LoadGame();
    void LoadMainMenu();
    void buttonSound();

    bool IsPoppingOrPopped() const { return isPopping || stickerIsPopped; }
    const Skin& getPoppedSkin() const { return skinPopped; }
    int GetBGIndex(int i) const;

    /// Slots on one page of a screen `width` x `height`.
    static int SlotsPerPage(int width, int height);
    /// A locked sticker's name: each word as that many question marks, one word a line.
    static std::string MaskedName(const std::string& name);
    /// A name laid out one word a line.
    static std::string StackedName(const std::string& name);
    /// The localization key of a character's shape name in the pop-up; empty to keep the one shown.
    static std::string ShapeKey(const Skin& skin);

private:
    /// Slots on each page as last built.
    int m_perPage = 0;
    /// The shown sticker's place and size were reckoned for another screen shape.
    bool m_popPlaceStale = false;
    /// The share of its layout size the shown sticker was given (the screen fitting).
    float m_popFit = 1.0f;

    Routine PoppingUp();
    void Relayout();
    /// Where a shown sticker rests on the screen of the moment, and the share of its size it keeps.
    Vector3 PoppedPlace() const;
    static float PopFit();
    bool Turning() const;
    /// The current page's title, if any.
    LocalizedText* CurrentTitle() const;
};

}  // namespace tw
