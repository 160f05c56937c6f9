/*
 * Builds the sticker album from the character roster, turns its pages and flies a chosen sticker
 * out of its slot and back. CreateAlbum makes the pages and slots; StartPopUp and StartPopDown set
 * the ends of a flight that the PoppingUp routine carries out in both directions. isPopping marks
 * a flight under way and stickerIsPopped a sticker shown at rest, and together with Turning they
 * decide which input is accepted. A change of screen shape rebuilds the pages through Relayout,
 * which waits until no turn or flight is running.
 */
#include "collection/AlbumManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "collection/PageManager.h"
#include "collection/PageSwiper.h"
#include "collection/StickerButton.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Canvas.h"
#include "engine/CanvasScaler.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "frontend/AnimatedColor.h"
#include "frontend/AnimatedEntry.h"
#include "frontend/AudioManager.h"
#include "frontend/CanvasMatchAspect.h"
#include "frontend/SceneLoader.h"
#include "progression/Characters.h"
#include "words/LocalizedText.h"

namespace tw {

Ref<AlbumManager> AlbumManager::instance;

namespace {

/// The localization key of a collection's title, written on each page its first slot opens.
const char* CollectionTitleKey(Collection collection) {
    // There is no default case, so a compiler can warn when a new collection lacks its title key.
    // A value outside the enum falls through to the empty key.
    switch (collection) {
        case Collection::orignal_collection:
            return "originalCollectionTitle";
        case Collection::first_expansion:
            return "firstExpansionTitle";
        case Collection::second_expansion:
            return "secondExpansionTitle";
        case Collection::third_expansion:
            return "thirdExpansionTitle";
    }
    return "";
}

constexpr Color kLockedName{0.8f, 0.8f, 0.8f, 1.0f};
constexpr Color kUnlockedName{1.0f, 1.0f, 1.0f, 1.0f};
/// Smallest share of the pop-up's layout kept on a wide screen, largest on a tall one.
constexpr float kFitMin = 0.55f;
constexpr float kFitMax = 0.9f;
// Taken from height divided by width in PopFit, before the result is held between kFitMin and
// kFitMax.
constexpr float kFitRatioShift = 0.78f;
// Texts shrink no further than this, even when the sticker does: at a fit of 0.55 a font of 50
// becomes 37.
constexpr float kFontFloor = 0.74f;
// Units the texts rise for each whole unit the fit is away from 1: a fit of 0.72 lifts them by
// 0.28 * 300 = 84.
constexpr float kLiftPerFit = 300.0f;

float ScreenW() { return static_cast<float>(Screen::width()); }
float ScreenH() { return static_cast<float>(Screen::height()); }

// Looks at direct children only and gives the first match, or null when there is none.
GameObject* ChildNamed(GameObject& parent, const std::string& name) {
    for (int i = 0; i < parent.childCount(); ++i)
        if (parent.GetChild(i).name() == name) return &parent.GetChild(i);
    return nullptr;
}

// The last word is pushed after the loop, so the list holds at least one word, empty for an empty
// name. MaskedName relies on that when it reads words[0]. Two spaces in a row give an empty word
// between them.
std::vector<std::string> Words(const std::string& name) {
    std::vector<std::string> words;
    std::string word;
    for (char c : name) {
        if (c == ' ') {
            words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    words.push_back(word);
    return words;
}

void PlayOn(const Ref<AudioSource>& source, const AudioClipPtr& clip) {
    if (source && clip) source->PlayOneShot(clip);
}

Vector2 SizeOf(GameObject& object) { return RectTransform::Of(object).sizeDelta(); }

}  // namespace

int AlbumManager::SlotsPerPage(int width, int height) {
    // Also keeps a width of zero out of the division below.
    if (width <= 0) return 6;
    // Divided as floats: in integers a ratio such as 1.6 would be cut to 1 before the comparison.
    return static_cast<float>(height) / static_cast<float>(width) < kFourSlotsBelowRatio ? 4 : 6;
}

std::string AlbumManager::MaskedName(const std::string& name) {
    // Names hold at least two words; the first two are what the slot shows.
    const std::vector<std::string> words = Words(name);
    // "Captain Moss Green" becomes seven question marks, a line break and four more; the third
    // word leaves no trace.
    std::string masked(words[0].size(), '?');
    if (words.size() > 1) {
        masked.push_back('\n');
        masked.append(words[1].size(), '?');
    }
    return masked;
}

std::string AlbumManager::StackedName(const std::string& name) {
    std::string stacked = name;
    std::replace(stacked.begin(), stacked.end(), ' ', '\n');
    return stacked;
}

std::string AlbumManager::ShapeKey(const Skin& skin) {
    // Tested before the shape, so the random character gets its own text whatever shape its skin
    // carries. Shapes without a case give an empty key, which StartPopUp takes as leaving the
    // text's key alone.
    if (skin.codeName == Characters::kRandomCharacter) return "randomShape";
    switch (skin.shape) {
        case Shape::circle: return "circleShape";
        case Shape::triangle: return "triangleShape";
        case Shape::square: return "squareShape";
        case Shape::special: return "specialShape";
        default: return {};
    }
}

void AlbumManager::Awake() {
    jukebox = GetComponent<AudioSource>();
    // Filled in only when empty, so a function set before Awake is kept.
    if (!openURL) openURL = [](const std::string& url) { return Platform::OpenURL(url); };
}

void AlbumManager::Start() {
    instance = ref<AlbumManager>();
    canvas = Find("Canvas");
    // The scene loader reaches the album through these while the album is being left or dressed.
    SceneLoader::album.ClearPoppedUp = [] {
        if (instance) instance->ClearPoppedUp();
    };
    SceneLoader::album.AnimateCollectionNameOut = [] {
        if (instance) instance->AnimateCollectionNameOut();
    };
    SceneLoader::album.setTitleText = [] {
        if (instance) instance->setTitleText();
    };
    if (!canvas || !Characters::instance) return;
    // The pages remember where they rest on the screen: the canvas is laid out for this screen first.
    if (auto* layout = canvas->GetComponent<Canvas>()) layout->Refresh();
    CreateAlbum();
    if (pageManager) pageManager->SetAlbumManager(this);
}

void AlbumManager::OnDestroy() {
    // If another album has become the instance, the hooks belong to it and must survive this one's
    // end.
    if (instance.get() != this) return;
    SceneLoader::album = {};
}

bool AlbumManager::Turning() const { return pageManager && pageManager->IsTurning(); }

int AlbumManager::GetBGIndex(int i) const {
    const int n = static_cast<int>(pageBGs.size());
    // With 3 backgrounds, page index 4 uses background 1. Without any backgrounds the index comes
    // back unchanged, which avoids a remainder by zero; CreateAlbum then does not use it.
    if (i < n || n == 0) return i;
    return i % n;
}

// Fills pages in roster order until each character has had its turn, then prepares them for
// turning with the first one shown. It appends to pagesList and stickerList and counts on from
// pagesNumber, so a rebuild has to empty these first, as Relayout does.
void AlbumManager::CreateAlbum() {
    titleTexts.clear();
    const Characters& roster = *Characters::instance;
    // The loop runs to the size of the database but reads names from CharactersInOrder, which must
    // therefore be at least as long.
    const int n = static_cast<int>(roster.CharactersDatabase.size());
    if (n > 0 && pageManager && page && sticker) {
        const int perPage = SlotsPerPage(Screen::width(), Screen::height());
        // Kept for Relayout, which needs the old count to find the slot that opened the page in
        // view.
        m_perPage = perPage;
        int made = 0;
        while (made < n) {
            GameObject& newPage = Instantiate(page, &pageManager->gameObject());
            if (made == 0)
                if (auto* swiper = newPage.GetComponent<PageSwiper>()) swiper->turnProgress = 0.0f;
            // Pages are appended in the order they are made, so an index into pagesList is a page
            // number counted from 0, while the object's name counts from 1.
            pagesList.emplace_back(&newPage);
            GameObject& background = newPage.GetChild(0);
            if (!pageBGs.empty())
                if (auto* image = background.GetComponent<Image>())
                    image->sprite = pageBGs[static_cast<std::size_t>(GetBGIndex(pagesNumber))];
            ++pagesNumber;
            newPage.SetName(kPageName + std::to_string(pagesNumber));

            GameObject& container = newPage.GetChild(1);
            // With 13 characters and 6 places a page, the pages receive 6, 6 and 1.
            for (int onPage = 0; onPage < perPage && made < n; ++onPage) {
                const auto found =
                    roster.CharactersDatabase.find(roster.CharactersInOrder[static_cast<std::size_t>(made)]);
                if (found == roster.CharactersDatabase.end()) {
                    // A name missing from the database still moves the count on; otherwise the
                    // outer loop would meet the same name again and never end.
                    ++made;
                    continue;
                }
                const Skin& skin = *found->second;
                GameObject& slot = Instantiate(sticker, &container);
                GameObject* picture = ChildNamed(slot, "Sticker");
                StickerButton* button = picture ? picture->GetComponent<StickerButton>() : nullptr;
                if (button) button->setButtonSkin(skin);
                if (picture)
                    if (auto* image = picture->GetComponent<Image>()) image->sprite = skin.mainSprite;
                if (GameObject* back = ChildNamed(slot, "Background"))
                    if (auto* image = back->GetComponent<Image>()) image->sprite = skin.backgroundSprite;

                // The search includes inactive objects, so the label is found even if its object
                // is switched off in the prefab.
                Text* label = slot.GetComponentInChildren<Text>(true);
                if (label) label->text = skin.unlocked ? StackedName(skin.name) : MaskedName(skin.name);
                ++made;
                slot.SetName(kSlotName + std::to_string(made));
                // Only the picture is hidden: the slot stays visible with its masked name, and its
                // button is still listed so that UpdateAlbum can reveal it later.
                if (!skin.unlocked) {
                    if (picture) picture->SetActive(false);
                    if (label) label->color = kLockedName;
                }
                if (button) stickerList.emplace_back(button);

                if (onPage == 0) {
                    GameObject& titleObject = background.GetChild(0);
                    if (auto* title = titleObject.GetComponent<LocalizedText>()) {
                        title->identificador = CollectionTitleKey(skin.collection);
                        // Only the key is set here; the titles are collected so that setTitleText
                        // can write them all in one go.
                        titleTexts.emplace_back(title);
                    }
                }
            }
        }
    }

    if (!pageManager) return;
    GameObject& pagesRoot = pageManager->gameObject();
    // Each page is initialised before the next loop hides all but the first.
    for (int i = 0; i < pagesRoot.childCount(); ++i)
        if (auto* swiper = pagesRoot.GetChild(i).GetComponent<PageSwiper>()) swiper->Init();
    for (int i = 1; i < pagesRoot.childCount(); ++i) pagesRoot.GetChild(i).SetActive(false);
    UpdateArrows();
}

void AlbumManager::UpdateArrows() {
    if (!pageManager) return;
    // The arrow's first child is switched, not the arrow itself, so the arrow object stays active
    // on the first and last page.
    if (rightArrow && rightArrow->childCount() > 0) rightArrow->GetChild(0).SetActive(pageManager->ThereIsNextPage(1));
    if (leftArrow && leftArrow->childCount() > 0) leftArrow->GetChild(0).SetActive(pageManager->ThereIsNextPage(-1));
}

void AlbumManager::NextPage() {
    // A turn is refused while a sticker is out, because its flight back aims at a slot on the page
    // in view.
    if (!pageManager || Turning() || IsPoppingOrPopped()) return;
    pageManager->NextPageAuto();
    UpdateArrows();
}

void AlbumManager::PreviousPage() {
    if (!pageManager || Turning() || IsPoppingOrPopped()) return;
    pageManager->PreviousPageAuto();
    UpdateArrows();
}

void AlbumManager::pageTurned() {
    // An empty sound list would leave no valid index to draw.
    if (pages.empty()) return;
    PlayOn(jukebox, pages[static_cast<std::size_t>(Random::Range(0, static_cast<int>(pages.size())))]);
}

void AlbumManager::StartPopUp(const Skin& skin_, Vector3 originPos, Vector3 originRot, Vector2 stickerSize,
                              GameObject& albumSticker_) {
    // Leaves before anything changes, so a second press during a flight or a turn has no effect.
    if (IsPoppingOrPopped() || Turning() || !canvas) return;

    PlayOn(jukebox, stickerPopUp);
    AnimateCollectionName();

    GameObject* shape = ChildNamed(*canvas, "Shape");
    if (!shapeAnim && shape) shapeAnim = shape->GetComponent<Animator>();
    if (shapeAnim) shapeAnim->SetTrigger("shape_in");

    skinPopped = skin_;
    isPopping = true;
    albumSticker = &albumSticker_;
    // The slot's own sticker is hidden while its copy is out, so the two are not seen together;
    // PoppingUp or ClearPoppedUp shows it again.
    albumSticker_.SetActive(false);

    // The special pop-ups need the matching character, a stored value of 0 and a prefab to show;
    // if one of these is lacking the ordinary pop-up is used.
    const Prefab* chosen = &popup;
    if (Prefs::GetInt("Follow") == 0 && skin_.codeName == Characters::kFollowCharacter && popupFollow)
        chosen = &popupFollow;
    else if (Prefs::GetInt("Rate") == 0 && skin_.codeName == Characters::kRateCharacter && popupRate)
        chosen = &popupRate;
    GameObject& shown = Instantiate(*chosen, canvas.get());
    // Leaves two siblings after the pop-up: with 10 children, itself included, it goes to index 7
    // and indices 8 and 9 follow. The lower bound covers a canvas with fewer than three.
    shown.SetSiblingIndex(std::max(0, canvas->childCount() - 3));
    shown.SetName(popup.name());
    poppedUp = &shown;

    GameObject* spriteObject = ChildNamed(shown, "StickerSprite");
    sticker_ = spriteObject;
    if (spriteObject) {
        spriteObject->transform().SetPosition(originPos);
        spriteObject->transform().SetEulerAngles(originRot);
        // The prefab's own size is where the flight ends, so it is read before the sticker is
        // shrunk to the size of its slot two steps below.
        targetSize = SizeOf(*spriteObject);
        if (auto* image = spriteObject->GetComponent<Image>()) image->sprite = skin_.mainSprite;
        RectTransform::Of(*spriteObject).SetSizeDelta(stickerSize);
    }

    if (shape) {
        // The image and the text are looked up on the first pop-up and then reused, as the shape
        // object belongs to the canvas and not to the pop-up.
        if (shape->childCount() > 0 && !stickerShapeImage_)
            stickerShapeImage_ = shape->GetChild(0).GetComponent<Image>();
        if (shape->childCount() > 1 && !stickerShapeTextLoc_)
            stickerShapeTextLoc_ = shape->GetChild(1).GetComponent<LocalizedText>();
    }
    if (stickerShapeImage_) {
        stickerShapeImage_->SetEnabled(true);
        stickerShapeImage_->sprite = skin_.shapeSprite;
    }
    if (stickerShapeTextLoc_) {
        const std::string key = ShapeKey(skin_);
        if (!key.empty()) stickerShapeTextLoc_->identificador = key;
        stickerShapeTextLoc_->setText();
    }

    // Fitting to the screen: a wide screen shows a smaller pop-up, its texts lifted clear of the sticker.
    const float f = PopFit();
    m_popFit = f;
    m_popPlaceStale = false;
    // A sticker 400 wide at a fit of 0.72 ends 288 wide.
    targetSize = targetSize * f;
    GameObject* nameObject = ChildNamed(shown, "SkinName");
    Text* nameText = nameObject ? nameObject->GetComponent<Text>() : nullptr;
    if (nameText) nameText->fontSize = static_cast<int>(std::max(f, kFontFloor) * static_cast<float>(nameText->fontSize));
    const Vector3 lift{0.0f, std::fabs(f - 1.0f) * kLiftPerFit, 0.0f};
    GameObject* select = ChildNamed(shown, "SelectButton");
    // The end positions are raised before PoppingUp starts these animations.
    for (GameObject* moved : {nameObject, select})
        if (moved)
            if (auto* entry = moved->GetComponent<AnimatedEntry>()) entry->SetEndPos(entry->GetEndPos() + lift);
    if (select) {
        RectTransform& rect = RectTransform::Of(*select);
        // The button shrinks later than the sticker: at a fit of 0.55 it keeps 0.77 of its size,
        // and from about 0.72 upwards it stays whole.
        rect.SetSizeDelta(rect.sizeDelta() * std::min(1.4f * f, 1.0f));
        // The name's font has already been scaled at this point. With a fit of 0.8 and a name font
        // brought from 50 to 40, the caption is held to 0.8 * 40 * 1.5 = 48; a smaller caption
        // keeps its size.
        if (GameObject* caption = ChildNamed(*select, "Text"))
            if (auto* text = caption->GetComponent<Text>(); text && nameText)
                text->fontSize = std::min(
                    text->fontSize,
                    static_cast<int>(std::max(f, kFontFloor) * static_cast<float>(nameText->fontSize) * 1.5f));
    }
    if (nameText) nameText->text = StackedName(skin_.name);

    targetPos = PoppedPlace();
    StartRoutine("PoppingUp", PoppingUp());
}

// Moves the sticker from where it is to targetPos and targetSize, for opening and closing alike.
// stickerIsPopped keeps its old value during the flight and flips at the end, which tells the
// routine which of the two it has just finished.
Routine AlbumManager::PoppingUp() {
    if (poppedUp) {
        if (GameObject* fade = ChildNamed(*poppedUp, "BlackFade"))
            if (auto* color = fade->GetComponent<AnimatedColor>()) color->StartAnimation();
        for (const char* name : {"SkinName", "SelectButton"})
            if (GameObject* part = ChildNamed(*poppedUp, name))
                if (auto* entry = part->GetComponent<AnimatedEntry>()) entry->StartAnimation();
    }
    if (sticker_) {
        // Read from the object itself, so the movement begins without a jump. After an opening
        // these hold the slot's place and size, which StartPopDown later swaps in as the target.
        startPos = sticker_->transform().position();
        startSize = SizeOf(*sticker_);
    }
    const float t0 = Time::time();
    bool reached = false;
    while (!reached) {
        // The lower bound on the duration avoids dividing by zero and makes a zero duration finish
        // almost at once.
        const float raw = (Time::time() - t0) / std::max(popUpDuration, 1e-4f);
        reached = raw >= 1.0f;
        // Held to 1, so the last step lands exactly on the target even if the frame came late.
        // With a duration of 0.5, p is 0.4 after 0.2 seconds.
        const float p = std::clamp(raw, 0.0f, 1.0f);
        if (sticker_) {
            sticker_->transform().SetPosition(startPos + (targetPos - startPos) * p);
            RectTransform::Of(*sticker_).SetSizeDelta(startSize + (targetSize - startSize) * p);
        }
        co_await EndOfFrame{};
    }

    const bool wasOpen = stickerIsPopped;
    stickerIsPopped = !stickerIsPopped;
    // Only a closing flight gets here with the sticker open: the slot takes its sticker back and
    // the pop-up goes.
    if (wasOpen) {
        if (albumSticker) albumSticker->SetActive(true);
        if (poppedUp) Destroy(poppedUp);
        if (shapeAnim) shapeAnim->ResetTrigger("shape_out");
    }
    isPopping = false;
}

// A 1080 by 1920 screen gives 1.78 - 0.78 = 1.0, held to 0.9; a ratio of 1.5 gives 0.72; a
// landscape screen falls below the range and gets 0.55.
float AlbumManager::PopFit() { return std::clamp(ScreenH() / ScreenW() - kFitRatioShift, kFitMin, kFitMax); }

// Half the width and seven tenths of the height: (540, 1344) on a 1080 by 1920 screen.
Vector3 AlbumManager::PoppedPlace() const { return {0.5f * ScreenW(), 2.1f * ScreenH() / 3.0f, 0.0f}; }

void AlbumManager::StartPopDown() {
    if (!stickerIsPopped || isPopping) return;
    // Shown before the screen changed shape: it flies back to where its slot is now.
    if (m_popPlaceStale && albumSticker) {
        // The swap below turns startPos into the target, so the slot's new place is written there
        // first.
        startPos = PlacedWorldPosition(*albumSticker);
        m_popPlaceStale = false;
    }
    PlayOn(jukebox, stickerPopDown);
    AnimateCollectionName();
    if (shapeAnim) shapeAnim->SetTrigger("shape_out");
    isPopping = true;
    // After the swap the target is the slot's place and size. PoppingUp reads the start again from
    // the sticker itself.
    std::swap(startPos, targetPos);
    std::swap(startSize, targetSize);
    StartRoutine("PoppingUp", PoppingUp());
}

void AlbumManager::ClearPoppedUp() {
    // Stopped first, so the routine does not go on to flip stickerIsPopped after it is cleared
    // here.
    StopRoutine("PoppingUp");
    if (poppedUp) Destroy(poppedUp);
    poppedUp.reset();
    if (albumSticker) albumSticker->SetActive(true);
    stickerIsPopped = false;
    // A movement cut short would otherwise leave the album refusing every page turn and pop-up.
    isPopping = false;
}

void AlbumManager::UpdateAlbum() {
    if (!Characters::instance) return;
    for (const Ref<StickerButton>& button : stickerList) {
        // Slots revealed earlier are passed over, so the method can be called repeatedly. It only
        // reveals; a shown sticker is not hidden again.
        if (!button || button->isUnlocked) continue;
        if (!Characters::instance->isCharacterUnlocked(button->skin_.codeName)) continue;
        button->gameObject().SetActive(true);
        // The button sits on the picture, so its parent is the slot, whose label still shows the
        // masked name in the locked colour.
        if (GameObject* slot = button->gameObject().parent())
            if (GameObject* nameObject = ChildNamed(*slot, "NameText"))
                if (Text* label = nameObject->GetComponentInChildren<Text>(true)) {
                    label->text = StackedName(button->skin_.name);
                    label->color = kUnlockedName;
                }
        button->isUnlocked = true;
    }
}

void AlbumManager::setTitleText() {
    for (const Ref<LocalizedText>& title : titleTexts)
        if (title) title->setText();
}

LocalizedText* AlbumManager::CurrentTitle() const {
    if (!pageManager) return nullptr;
    const int current = pageManager->GetCurrentPage();
    if (current < 0 || current >= static_cast<int>(pagesList.size())) return nullptr;
    const Ref<GameObject>& shown = pagesList[static_cast<std::size_t>(current)];
    // Follows the layout CreateAlbum uses: the page's first child is the background, and the
    // background's first child the title. A missing level gives null instead of a bad access.
    if (!shown || shown->childCount() == 0 || shown->GetChild(0).childCount() == 0) return nullptr;
    return shown->GetChild(0).GetChild(0).GetComponent<LocalizedText>();
}

void AlbumManager::AnimateCollectionName() {
    if (LocalizedText* title = CurrentTitle())
        if (auto* entry = title->GetComponent<AnimatedEntry>()) entry->StartAnimation();
    // Flips even when there is no title to animate, so the flag keeps step with the pop-up: one
    // call as it opens, one as it closes.
    collectionNameIsOnScreen = !collectionNameIsOnScreen;
}

void AlbumManager::AnimateCollectionNameOut() {
    // Acts only while the title is away for a sticker, and marks it as back on screen.
    if (collectionNameIsOnScreen) return;
    if (LocalizedText* title = CurrentTitle())
        if (auto* entry = title->GetComponent<AnimatedEntry>()) entry->FinishAnimation();
    collectionNameIsOnScreen = !collectionNameIsOnScreen;
}

namespace {
/// A second press while the curtain is already on its way would queue a second change.
bool ChangeUnderWay() { return SceneLoader::instance && SceneLoader::instance->IsLoadingScene(); }
}  // namespace

void AlbumManager::LoadGame() {
    // Unlike LoadMainMenu, this is not refused while a sticker is out; it only checks for a scene
    // change already under way.
    if (ChangeUnderWay()) return;
    stickerIsPopped = false;
    if (AudioManager::instance) AudioManager::instance->ChangeToGame();
    SceneLoader::Change("Game");
}

void AlbumManager::LoadMainMenu() {
    if (Turning() || IsPoppingOrPopped() || ChangeUnderWay()) return;
    SceneLoader::Change("MainMenu");
}

void AlbumManager::buttonSound() {
    if (AudioManager::instance) AudioManager::instance->triggerButtonsSound();
}

void AlbumManager::OnScreenResized() {
    layoutPending = true;
    // A flight in progress keeps its old target; the flag has the sticker moved once it rests.
    if (IsPoppingOrPopped()) m_popPlaceStale = true;
    // Between frames the new pages start before the next one draws: no frame shows their slots unplaced.
    if (gameObject().activeInHierarchy() && Engine::HasCurrent() && !Engine::Current().inFrame())
        ApplyPendingLayout();
}

void AlbumManager::LateUpdate() {
    // A sticker shown when the screen changed shape moves to its place on the new one, once at rest.
    if (m_popPlaceStale && stickerIsPopped && !isPopping && sticker_) {
        // The size is scaled by new fit over old, so a sticker 360 wide goes to 240 when the fit
        // drops from 0.9 to 0.6. The new fit is then stored, so later frames multiply by 1. The
        // flag stays set because StartPopDown still has to look up the slot's new place.
        const float f = PopFit();
        targetPos = PoppedPlace();
        targetSize = targetSize * (f / std::max(m_popFit, 1e-4f));
        m_popFit = f;
        sticker_->transform().SetPosition(targetPos);
        RectTransform::Of(*sticker_).SetSizeDelta(targetSize);
    }
    ApplyPendingLayout();
}

// Tells whether the layout is up to date on return. A false answer leaves layoutPending set, and
// LateUpdate tries again each frame.
bool AlbumManager::ApplyPendingLayout() {
    if (!layoutPending) return true;
    // Mid-turn or with a sticker on its way, the pages stay as they are until that is over.
    if (Turning() || isPopping) return false;
    Relayout();
    return true;
}

void AlbumManager::Relayout() {
    layoutPending = false;
    if (!pageManager || !canvas) return;
    // Remembers the slot that opens the page in view, using the old page size before CreateAlbum
    // replaces it. Page index 3 at 4 slots is slot 12, which at 6 slots lies on page index 2.
    const int firstShown = pageManager->GetCurrentPage() * std::max(m_perPage, 1);
    // The match value is set before the canvas is refreshed, so the new layout is worked out with
    // it.
    if (auto* scaler = canvas->GetComponent<CanvasScaler>())
        scaler->matchWidthOrHeight = CanvasMatchAspect::ScreenMatch();
    if (auto* layout = canvas->GetComponent<Canvas>()) layout->Refresh();
    if (pageForScreen) page = pageForScreen();

    // The old pages leave the page manager at once, so the new ones are counted alone from here on.
    GameObject& pagesRoot = pageManager->gameObject();
    while (pagesRoot.childCount() > 0) {
        GameObject& old = pagesRoot.GetChild(pagesRoot.childCount() - 1);
        old.SetActive(false);
        // Detaching is what lowers childCount and lets the loop end.
        old.SetParent(nullptr, false);
        Destroy(old);
    }
    pagesList.clear();
    stickerList.clear();
    pagesNumber = 0;
    // Pointed to a slot on a page just destroyed; it is found again below if a sticker is out.
    albumSticker.reset();
    pageManager->FitToScreen();
    CreateAlbum();

    // Held to the last page that exists, and to 0 when no page was made.
    int shown = std::min(firstShown / std::max(m_perPage, 1), std::max(pagesNumber - 1, 0));
    // A sticker shown over the album keeps its slot empty, on the page in view, for its way back.
    if (stickerIsPopped)
        for (const Ref<StickerButton>& button : stickerList) {
            // Matched by code name, since the buttons were all made anew.
            if (!button || button->skin_.codeName != skinPopped.codeName) continue;
            albumSticker = button->gameObject();
            albumSticker->SetActive(false);
            GameObject* slot = albumSticker->parent();
            // The picture's parent is the slot, the slot's parent the container, and the
            // container's parent the page.
            GameObject* onPage = slot && slot->parent() ? slot->parent()->parent() : nullptr;
            for (std::size_t i = 0; i < pagesList.size(); ++i)
                if (pagesList[i].get() == onPage) shown = static_cast<int>(i);
        }
    // CreateAlbum leaves page 0 in view, so only a later page needs this: page 0 is set as fully
    // turned and hidden, and the kept page laid flat and shown.
    if (shown > 0) {
        PageSwiper* first = pageManager->PageAt(0);
        PageSwiper* kept = pageManager->PageAt(shown);
        if (first && kept) {
            first->gameObject().SetActive(false);
            first->UpdateTurning(1.0f);
            kept->gameObject().SetActive(true);
            kept->UpdateTurning(0.0f);
            pageManager->currentPage = shown;
            // Where a turn to this page leaves the overlay: settled off screen on the side still to turn.
            if (pageManager->canTurnRight()) pageManager->UpdateOverlay(1.0f);
        }
    }
    // The new titles have had only their keys set, so their texts are written here.
    setTitleText();
    UpdateArrows();
    // The new page's title keeps out of the shown sticker's way, as the old one did.
    if (stickerIsPopped) {
        // Set to true first because AnimateCollectionName flips it: it ends false, the same state
        // an ordinary pop-up leaves.
        collectionNameIsOnScreen = true;
        AnimateCollectionName();
    }
}

void AlbumManager::Update() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    // Escape closes a sticker at rest, does nothing while one is flying, and otherwise leaves for
    // the main menu.
    if (stickerIsPopped && !isPopping)
        StartPopDown();
    else if (!IsPoppingOrPopped())
        LoadMainMenu();
}

}  // namespace tw
