// The guide of the tutorial scene: the TutorialManager with its messages, the pointing finger with its
// animations, and the skip control. Everything here sits on the match's canvas, over the HUD.

#include "scenes/TutorialGuide.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/MoveArt.h"
#include "content/Painter.h"
#include "engine/Animator.h"
#include "engine/AnimationCurve.h"
#include "engine/AnimatorController.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "frontend/AnimatedEntry.h"
#include "frontend/Fade.h"
#include "scenes/SceneKit.h"
#include "tutorial/FingerScript.h"
#include "tutorial/SinMovement.h"
#include "tutorial/TutorialGameManager.h"
#include "tutorial/TutorialManager.h"

namespace tw {
namespace {

using namespace kit;

// ---------------------------------------------------------------------------------------------------
// Small scene components.

/// A Fade changes one element; the rest of a message (its text, a pointer) keeps to that element's alpha.
class AlphaFollower : public Component {
public:
    Ref<Graphic> source;
    std::vector<Ref<Graphic>> followers;

    void LateUpdate() override {
        if (!source) return;
        const float alpha = std::clamp(source->color.a, 0.0f, 1.0f);
        for (const Ref<Graphic>& follower : followers)
            if (follower) follower->color.a = alpha;
    }
};

AlphaFollower& FollowAlpha(Graphic& source) {
    auto& follower = source.gameObject().AddComponent<AlphaFollower>();
    follower.source = &source;
    return follower;
}

/// The skip control is there while a lesson is on the screen and the guide is not paused: a press
/// then always skips something, and the pause menu is not skipped through. While the guide is paused
/// a shade lays the guide's messages and finger back behind the pause menu.
class GuideControls : public Component {
public:
    Ref<GameObject> skip;
    Ref<GameObject> pauseShade;

    void LateUpdate() override {
        const TutorialManager* guide = TutorialManager::instance.get();
        const TutorialGameManager* match = TutorialGameManager::instance.get();
        const bool paused = match && match->Paused;
        const bool inGuide = match && !match->tutorialOver;
        Show(skip, guide && guide->lessonShowing && !paused);
        Show(pauseShade, paused && inGuide);
    }

private:
    static void Show(const Ref<GameObject>& object, bool shown) {
        if (object && object->activeSelf() != shown) object->SetActive(shown);
    }
};

// ---------------------------------------------------------------------------------------------------
// Messages.

constexpr float kMessageWidth = 960.0f;
/// Messages sit over the ground, below the figure and the steps ahead, and above the skip control.
constexpr float kMessageBottom = 330.0f;
constexpr float kMessageFadeSpeed = 2.0f;
constexpr Color kMessageFill = Color::Hex(0x1B1240, 0.82f);
constexpr Color kMessageEdge = Color::Hex(0xFFE08A, 0.9f);
constexpr Color kTitleColor = Color::Hex(0xFFE08A);

struct MessageLook {
    Place place;
    int largestText = 60;
    Color textColor = Color::white();
};

/// A dark rounded panel with a localized text, hidden (switched off, transparent) until a phase shows it.
GameObject& Message(GameObject& canvas, const std::string& name, const std::string& key,
                    const std::string& english, const MessageLook& look) {
    const int w = static_cast<int>(look.place.size.x), h = static_cast<int>(look.place.size.y);
    Image& panel = Picture(canvas, name, look.place,
                           WellArt(w, h, 44.0f, kMessageFill, kMessageEdge, "tutorialMessage"), false);
    panel.color.a = 0.0f;
    auto& fade = panel.gameObject().AddComponent<Fade>();
    fade.f = fadeType::imagen;
    fade.speed = kMessageFadeSpeed;

    Text& text = Label(panel.gameObject(), "Text", Filling(36), english,
                       {look.largestText, FontStyle::Bold, look.textColor, TextAnchor::MiddleCenter});
    Localize(Fitted(text, 30, look.largestText), key);
    text.color.a = 0.0f;

    FollowAlpha(panel).followers.push_back(&text);
    panel.gameObject().SetActive(false);
    return panel.gameObject();
}

Place MessageAt(float bottom, float height) { return AlongBottom(bottom, {kMessageWidth, height}); }

// ---------------------------------------------------------------------------------------------------
// The finger.

constexpr int kFingerArtWidth = 200;
constexpr int kFingerArtHeight = 260;
/// The tip of the index finger in the picture (pixels, y down): the point the finger's places name.
constexpr Vector2 kFingertip{78.0f, 18.0f};
constexpr Vector2 kFingerSize{170.0f, 221.0f};

/// A cartoon hand pointing up with its index finger, a cuff at the wrist.
Bitmap DrawFinger() {
    Painter p(kFingerArtWidth, kFingerArtHeight);
    const Color ink = Color::Hex(0x4A2A1A);
    const Sdf index = Sdf::Capsule({78, 44}, {78, 150}, 27);
    const Sdf fist = Sdf::RoundRect({40, 118, 136, 112}, 42);
    const Sdf knuckles =
        Sdf::Union({Sdf::Circle({112, 128}, 22), Sdf::Circle({140, 136}, 21), Sdf::Circle({162, 150}, 18)});
    const Sdf hand = Sdf::SmoothUnion(Sdf::Union(index, fist), knuckles, 6);
    const Sdf thumb = Sdf::Capsule({58, 196}, {104, 172}, 19);
    const Sdf cuff = Sdf::RoundRect({46, 214, 124, 42}, 14);

    p.DropShadow(Sdf::Union({hand, cuff}), {6, 8}, 10, Color(0, 0, 0, 0.35f));
    const Paint skin = Paint::Linear({40, 20}, {170, 230}, Color::Hex(0xFFE2C6), Color::Hex(0xF0B287));
    p.FillOutlined(cuff, Paint::Vertical(214, 256, Color::Hex(0x5BB8FF), Color::Hex(0x2F7FD6)), ink, 5);
    p.FillOutlined(hand, skin, ink, 5);
    // The folded fingers' creases, and the thumb folded over them.
    p.Stroke(Sdf::Capsule({126, 150}, {126, 164}, 0.5f), 4, ink);
    p.Stroke(Sdf::Capsule({151, 158}, {151, 170}, 0.5f), 4, ink);
    p.FillOutlined(thumb, skin, ink, 5);
    // The nail and a highlight along the finger.
    p.Fill(Sdf::RoundRect({64, 24, 28, 30}, 12), Color::Hex(0xFFF1E6));
    p.Stroke(Sdf::RoundRect({64, 24, 28, 30}, 12), 3, Color::Hex(0xD89A78));
    p.Fill(Sdf::Capsule({66, 70}, {66, 128}, 5), Color(1, 1, 1, 0.45f));
    return p.ToBitmap("TutorialFinger");
}

/// The streaks a swipe leaves behind the finger, one per direction; a swipe's animation fills its own
/// from where the finger pressed to where it is.
struct SwipeTrails {
    Ref<Image> up;
    Ref<Image> down;
};

/// Rest, tap and the two swipes: each state moves and turns the finger about the place FingerScript
/// last put it at, timed from the finger's own settings.
std::shared_ptr<AnimatorController> FingerStates(const SwipeTrails& trails) {
    auto states = std::make_shared<AnimatorController>();
    auto finger = [](Animator& animator) -> FingerScript& { return *animator.GetComponent<FingerScript>(); };
    auto pose = [](FingerScript& f, Vector3 offset, float angle, float scale) {
        Transform& t = f.transform();
        t.localPosition = f.place() + offset;
        t.localEulerAngles = FingerScript::kPlacedRotation + Vector3{0, 0, angle};
        t.localScale = {scale, scale, 1.0f};
    };
    auto streak = [trails](const Ref<Image>& shown, float fill) {
        for (const Ref<Image>& trail : {trails.up, trails.down})
            if (trail) trail->fillAmount = trail == shown ? fill : 0.0f;
    };

    states->AddState("Rest").OnEnter([=](Animator& a) {
        FingerScript& f = finger(a);
        f.taping = f.swiping = false;
        pose(f, {}, 0.0f, 1.0f);
        streak({}, 0.0f);
    });

    // A tap: the finger hovers tilted back, comes down upright onto the screen and lifts again; after
    // nTaps of them it rests a while before the next round.
    constexpr float kTapRest = 0.6f;
    constexpr float kTapHover = 40.0f;
    auto& tapping = states->AddState("Tap", 1.0f, true);
    tapping.OnEnter([=](Animator& a) {
        FingerScript& f = finger(a);
        f.taping = true;
        f.swiping = false;
        streak({}, 0.0f);
    });
    tapping.Drive([=](Animator& a, float normalized) {
        FingerScript& f = finger(a);
        const float press = 2.0f / std::max(f.tapSpeed, 0.1f);
        const float one = press + f.interTap;
        const float round = one * static_cast<float>(std::max(f.nTaps, 1)) + kTapRest;
        const float seconds = normalized * round;
        const float within = std::fmod(seconds, one);
        float down = 0.0f;  // 1 while touching the screen
        if (seconds < round - kTapRest && within < press) down = std::sin(within / press * 3.14159265f);
        const float angle = f.tapMaxAngle + (f.tapMinAngle - f.tapMaxAngle) * down;
        pose(f, {0, kTapHover * (1.0f - down), 0}, angle, 1.0f - 0.08f * down);
    });

    // A swipe: pressed at the place, the finger strokes to where the swipe ends, turning from the
    // smaller angle to the larger, lifts, and glides back; nSwipes of them, then a rest.
    constexpr float kSwipeRest = 0.6f;
    constexpr float kGlideBack = 0.35f;
    auto swipe = [=](float FingerScript::*endHeight, Ref<Image> trail) {
        return [=](Animator& a, float normalized) {
            FingerScript& f = finger(a);
            const float travel = f.*endHeight - f.place().y;
            // swipeSpeed in interface units per tenth of a second.
            const float stroke = std::abs(travel) / std::max(f.swipeSpeed * 10.0f, 1.0f);
            const float one = stroke + f.interSwipe + kGlideBack + f.interSwipe;
            const float round = one * static_cast<float>(std::max(f.nSwipes, 1)) + kSwipeRest;
            const float seconds = normalized * round;
            float s = std::fmod(seconds, one);
            float along = 0.0f, angle = f.swipeMinAngle, scale = 1.0f, streaked = 0.0f;
            if (seconds >= round - kSwipeRest) {
                // resting at the place
            } else if (s < stroke) {
                const float t = s / stroke;
                along = t * t * (3.0f - 2.0f * t);
                angle = f.swipeMinAngle + (f.swipeMaxAngle - f.swipeMinAngle) * along;
                scale = 0.92f;
                streaked = along;
            } else if ((s -= stroke) < f.interSwipe) {
                along = 1.0f;
                angle = f.swipeMaxAngle;
                streaked = 1.0f - s / f.interSwipe;
            } else if ((s -= f.interSwipe) < kGlideBack) {
                along = 1.0f - s / kGlideBack;
                angle = f.swipeMaxAngle + (f.swipeMinAngle - f.swipeMaxAngle) * (1.0f - along);
                scale = 1.04f;
            }
            pose(f, {0, travel * along, 0}, angle, scale);
            streak(trail, streaked);
        };
    };
    auto swiping = [=](Animator& a) {
        FingerScript& f = finger(a);
        f.swiping = true;
        f.taping = false;
    };
    states->AddState("SwipeUp", 1.0f, true)
        .OnEnter(swiping)
        .Drive(swipe(&FingerScript::swipeUpDist, trails.up));
    states->AddState("SwipeDown", 1.0f, true)
        .OnEnter(swiping)
        .Drive(swipe(&FingerScript::swipeDownDist, trails.down));

    states->AddAnyStateTransition("Tap").OnTrigger("tap").AllowSelf();
    states->AddAnyStateTransition("SwipeUp").OnTrigger("up").AllowSelf();
    states->AddAnyStateTransition("SwipeDown").OnTrigger("down").AllowSelf();
    states->AddAnyStateTransition("Rest").OnTrigger("end").AllowSelf();
    return states;
}

constexpr float kTrailWidth = 64.0f;

/// A soft white streak along a swipe from `from` to `to` (local heights), growing from `from`.
Image& Trail(GameObject& origin, const std::string& name, float from, float to) {
    const float length = std::abs(to - from) + kTrailWidth;
    const int w = static_cast<int>(kTrailWidth), h = static_cast<int>(length);
    const bool upwards = to > from;
    const Place place{{0, 1},
                      {0, 1},
                      {0.5f, upwards ? 0.0f : 1.0f},
                      {FingerScript::kTapPos.x, from + (upwards ? -0.5f : 0.5f) * kTrailWidth},
                      {kTrailWidth, length}};
    Image& trail = Picture(origin, name, place, PillArt(w, h, Color(1, 1, 1, 0.55f), "tutorialTrail"), false);
    trail.fillMethod = FillMethod::Vertical;
    trail.fillOrigin = upwards ? FillOrigin::Start : FillOrigin::End;
    trail.fillAmount = 0.0f;
    trail.color.a = 0.0f;
    return trail;
}

/// The finger, hidden until the first lesson shows it. Its places are measured from the top-left
/// corner of a phone-wide stage along the top of the canvas, so it points at the same spot over the
/// stairs on every screen.
GameObject& Finger(GameObject& canvas, const std::string& prefix) {
    GameObject& stage = Element(canvas, prefix + "FingerStage", AlongTop(0, {1080, 1920}));
    GameObject& origin = Element(stage, "Origin", FromTopLeft(0, 0, {0, 0}));
    Image& image = Picture(origin, prefix + "Finger", Centred({0, 0}, kFingerSize),
                           FingerPicture(), false);
    RectTransform::Of(image.gameObject())
        .SetPivot({kFingertip.x / kFingerArtWidth, 1.0f - kFingertip.y / kFingerArtHeight});
    image.color.a = 0.0f;
    auto& fade = image.gameObject().AddComponent<Fade>();
    fade.f = fadeType::imagen;
    fade.speed = 3.0f;
    auto& script = image.gameObject().AddComponent<FingerScript>();

    const SwipeTrails trails{
        &Trail(origin, prefix + "SwipeUpTrail", FingerScript::kSwipeUpPos.y, script.swipeUpDist),
        &Trail(origin, prefix + "SwipeDownTrail", FingerScript::kSwipeDownPos.y, script.swipeDownDist)};
    // Under the finger.
    image.gameObject().SetAsLastSibling();
    image.gameObject().AddComponent<Animator>().controller = FingerStates(trails);
    FollowAlpha(image).followers = {trails.up, trails.down};
    image.gameObject().SetActive(false);
    return image.gameObject();
}

// ---------------------------------------------------------------------------------------------------

/// The pause button and its icon fade in at the end of the guide; until then they are transparent.
void FadeablePause(GameObject* object) {
    if (!object) return;
    auto* image = object->GetComponent<Image>();
    if (!image) return;
    image->color.a = 0.0f;
    auto* fade = object->GetComponent<Fade>();
    if (!fade) fade = &object->AddComponent<Fade>();
    fade->f = fadeType::imagen;
    fade->speed = 2.0f;
}

/// "Tap here to pause", under the pause button (the HUD's top-left corner) with a bobbing arrow up at it.
GameObject& PauseHint(GameObject& canvas) {
    GameObject& hint = Message(canvas, "Final4", "tutorialFinal4", "Tap here to pause the game.",
                               {FromTopLeft(36, 360, {640, 170}), 50, Color::white()});
    // Left of the time bar's clock, pointing up at the button.
    const Place above{{0, 1}, {0, 1}, {0.5f, 0.5f}, {30, 108}, {84, 84}};
    Image& arrow = Picture(hint, "Arrow", above, Art().IconGlyph(Icon::arrowLeft));
    arrow.transform().localEulerAngles = {0, 0, -90};
    arrow.color = Color::Hex(0xFFE08A, 0.0f);
    auto& bob = arrow.gameObject().AddComponent<SinMovement>();
    bob.axis = SinMovement::Axis::Y;
    bob.altura = 50.0f;
    bob.velocidad = 1.0f;
    hint.GetComponent<AlphaFollower>()->followers.push_back(&arrow);
    return hint;
}

Button& SkipControl(GameObject& canvas, TutorialManager& guide) {
    ButtonFace face{ButtonColor::orange, Icon::arrowRight, "Skip", 40};
    face.iconSize = 50.0f;
    face.iconInset = {24.0f, 22.0f};
    // Room for the longest caption, German "Überspringen", at a size read at a glance.
    const Place place{{1, 0}, {1, 0}, {1, 0}, {-36, 60}, {360, 120}};
    Button& skip = CaptionButton(canvas, "SkipButton", place, face);
    Localize(Fitted(CaptionOf(skip), 24, 40), "tutorialSkip");
    const Ref<TutorialManager> manager = &guide;
    skip.onClick.push_back([manager] {
        if (manager) manager->nextCorutine();
    });
    return skip;
}

constexpr Color kGoFill = Color::Hex(0x34B85F);

/// "Go!" on a green pill over the staircase, popping in when the time bar starts.
GameObject& GoBanner(GameObject& canvas) {
    Image& pill = Picture(canvas, "GoBanner", Centred({0, 260}, {620, 250}),
                          PillArt(620, 250, kGoFill, "tutorialGo"), false);
    pill.color.a = 0.0f;
    auto& fade = pill.gameObject().AddComponent<Fade>();
    fade.f = fadeType::imagen;
    fade.speed = 4.0f;
    Text& text = Label(pill.gameObject(), "Text", Filling(20), "Go!",
                       {150, FontStyle::Bold, Color::white(), TextAnchor::MiddleCenter});
    Localize(Fitted(text, 60, 150), "tutorialGo");
    text.color.a = 0.0f;
    FollowAlpha(pill).followers.push_back(&text);
    auto& pop = pill.gameObject().AddComponent<AnimatedEntry>();
    pop.startScale = {0.0f, 0.0f, 1.0f};
    pop.effectTime = 0.35f;
    pop.scaleCurveEntry = AnimationCurve({{0, 0, 0, 2.5f}, {0.7f, 1.15f, 0, 0}, {1, 1, 0, 0}});
    pill.gameObject().SetActive(false);
    return pill.gameObject();
}

}  // namespace

void BuildTutorialGuide(Scene& scene, const TutorialGuideParts& parts) {
    GameObject& holder = scene.Create("TutorialManager");
    auto& guide = holder.AddComponent<TutorialManager>();
    guide.pauseButton = parts.pauseButton;
    guide.pauseButtonIcon = parts.pauseButtonIcon;
    FadeablePause(parts.pauseButton);
    FadeablePause(parts.pauseButtonIcon);
    if (!parts.canvas) return;
    GameObject& canvas = *parts.canvas;

    guide.introduction = &Message(canvas, "Introduction", "tutorialIntroduction",
                                  "Welcome to Tarnwhistle! Climb the staircase as high as you can.",
                                  {MessageAt(kMessageBottom, 340), 64});
    guide.tap = &Message(canvas, "Tap", "tutorialTap", "Tap the screen to step up onto the next stair.",
                         {MessageAt(kMessageBottom, 280), 60});
    guide.swipeUp1 = &Message(canvas, "SwipeUp", "tutorialSwipeUp", "A hole! Swipe up to jump over it.",
                              {MessageAt(kMessageBottom, 280), 60});
    guide.swipeDown1 = &Message(canvas, "SwipeDown", "tutorialSwipeDown",
                                "Mind your head! Swipe down to duck under the obstacle.",
                                {MessageAt(kMessageBottom, 280), 60});
    // The closing: a title with a line under it, then the time bar's rule, then the pause button.
    guide.final2 = &Message(canvas, "Final2", "tutorialFinal2", "Well done!",
                            {MessageAt(kMessageBottom + 250, 200), 96, kTitleColor});
    guide.final3 = &Message(canvas, "Final3", "tutorialFinal3", "Now you know every move.",
                            {MessageAt(kMessageBottom, 220), 58});
    guide.final1 =
        &Message(canvas, "Final1", "tutorialFinal1",
                 "Grab clocks to refill the time bar and coins to buy sticker packs. If the bar runs "
                 "out, the climb is over!",
                 {MessageAt(kMessageBottom, 400), 58});
    guide.final4 = &PauseHint(canvas);
    // A wrong move between lessons brings a lesson's hint back: the label takes that lesson's text.
    guide.reminder = &Message(canvas, "Reminder", "tutorialTap", "Tap the screen to step up onto the next stair.",
                              {MessageAt(kMessageBottom, 280), 60});
    // A forgiven wrong move shows the move the step needed, a moment, above the steps.
    auto symbol = [](MoveSymbol move) {
        return SpriteOf(Art().Get("move/" + std::string(MoveArt::Name(move)), [move] { return MoveArt::Symbol(move); }));
    };
    guide.walkSymbol = symbol(MoveSymbol::walk);
    guide.jumpSymbol = symbol(MoveSymbol::jump);
    guide.crouchSymbol = symbol(MoveSymbol::crouch);
    Image& needed = Picture(canvas, "NeededMove", Centred({0, 330}, {220, 220}), guide.walkSymbol, false);
    needed.gameObject().SetActive(false);
    guide.moveSymbol = &needed;
    guide.finger = &Finger(canvas, "");
    guide.reminderFinger = &Finger(canvas, "Reminder");
    guide.goBanner = &GoBanner(canvas);
    auto& controls = holder.AddComponent<GuideControls>();
    controls.skip = &SkipControl(canvas, guide).gameObject();
    Image& shade = Picture(canvas, "GuidePauseShade", Filling(), SolidArt(Color::black(), "black"), false);
    shade.color = Color(1.0f, 1.0f, 1.0f, 0.55f);
    shade.gameObject().SetActive(false);
    controls.pauseShade = &shade.gameObject();
}

ArtCache::Picture FingerPicture() { return kit::Art().Get("ui/tutorial/finger", DrawFinger); }

}  // namespace tw
