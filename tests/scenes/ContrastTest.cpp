// Contrast of what a player must read at a glance against what is drawn behind it, measured on the
// rendered picture with WCAG's relative luminance: labels against the pixels behind their glyphs, and
// the figure's edge against the steps and sky behind it, in every level theme.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "collection/CharacterShop.h"
#include "content/Assets.h"
#include "content/GameData.h"
#include "engine/Animator.h"
#include "engine/Bitmap.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Prefs.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "frontend/AnimatedTextColor.h"
#include "frontend/MenuManager.h"
#include "progression/ReskinAnimator.h"
#include "run/BackgroundBackgroundManager.h"
#include "run/GameManager.h"
#include "run/HUDManager.h"
#include "run/StepManager.h"
#include "save/ProgressManager.h"
#include "MenuWorld.h"

namespace tw::test {
namespace {

/// WCAG's floor for large text and for the graphics a player must make out.
constexpr double kFloor = 3.0;
/// The small screen: the hardest to read, and the quickest to draw.
constexpr PhoneShape kPhone{540, 960};

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(double r, double g, double b) {
    return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}
double Luminance(const std::uint8_t* p) { return Luminance(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0); }
double Luminance(Color c) { return Luminance(c.r, c.g, c.b); }
double Ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

TEST(Contrast, RatioFollowsTheWcagFormula) {
    EXPECT_NEAR(Ratio(Luminance(Color::white()), Luminance(Color::black())), 21.0, 1e-9);
    EXPECT_NEAR(Ratio(Luminance(Color::Hex(0x777777)), Luminance(Color::white())), 4.48, 0.01);
    EXPECT_NEAR(Ratio(0.3, 0.3), 1.0, 1e-12);
}

int Sum(const std::uint8_t* a, const std::uint8_t* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

class ContrastWorld : public MenuWorld {
protected:
    /// One drawn frame; the frames between are stepped without drawing (drawing is slow).
    Bitmap Frame() {
        renderer->Install(engine());
        Step();
        Bitmap shot = renderer->Screenshot();
        engine().SetRenderer({});
        return shot;
    }
    void StepUndrawn(float seconds) {
        engine().SetRenderer({});
        StepSeconds(seconds);
    }

    /// The share of the label's glyph pixels (those inside its box that it covers at least half) whose
    /// backdrop, the picture drawn without the label, keeps the floor against `colour`. Fails when the
    /// label draws nothing.
    double ReadableShare(Text& label, Color colour) {
        const RectF box = label.rectTransform().screenRect();
        const Color kept = label.color;
        label.color = Color::black();
        const Bitmap dark = Frame();
        label.color = Color::white();
        const Bitmap light = Frame();
        label.SetEnabled(false);
        const Bitmap backdrop = Frame();
        label.SetEnabled(true);
        label.color = kept;
        const double text = Luminance(colour);
        int glyph = 0, readable = 0;
        for (int y = 0; y < backdrop.height; ++y)
            for (int x = 0; x < backdrop.width; ++x) {
                if (!box.Contains({x + 0.5f, y + 0.5f}) || Sum(dark.At(x, y), light.At(x, y)) < 3 * 128) continue;
                ++glyph;
                if (Ratio(text, Luminance(backdrop.At(x, y))) >= kFloor) ++readable;
            }
        EXPECT_GT(glyph, 100) << label.gameObject().name() << " draws no text";
        return glyph ? double(readable) / glyph : 0.0;
    }

    void ExpectReadable(Text& label, const std::vector<Color>& colours, const std::string& where) {
        for (const Color c : colours)
            EXPECT_GE(ReadableShare(label, c), 0.97)
                << label.gameObject().name() << " \"" << label.text << "\" in colour (" << c.r << ", " << c.g
                << ", " << c.b << ") " << where;
    }

    static std::filesystem::path Output() {
        auto folder = std::filesystem::current_path() / "test-output" / "ContrastTest";
        std::filesystem::create_directories(folder);
        return folder;
    }

    static std::vector<ThemeData> Themes() {
        auto themes = GameData::LoadThemes(AssetPath("data/level_themes.json"));
        return themes ? *themes.value : std::vector<ThemeData>{};
    }
};

// ---------------------------------------------------------------------------------------------------
// The labels named by players: the new-record banner, the missions subtitle and the menu title.

TEST_F(ContrastWorld, TheMatchBannersReadInTheirFirstColourAndInTheirFlash) {
    OpenScene("Game", kPhone, true);
    engine().SetRenderer({});
    Step();
    ASSERT_TRUE(HUDManager::instance);
    HUDManager& hud = *HUDManager::instance;
    for (const bool record : {true, false}) {
        const Ref<GameObject> banner = record ? hud.newRecordMilestone : hud.milestone;
        Text& label = *banner->GetComponentInChildren<Text>(true);
        const Color first = label.color;
        if (record)
            hud.newHiScore();
        else
            hud.Milestone(5);
        // In, and past its flash, which leaves it in the flash colour.
        StepUndrawn(0.8f);
        ASSERT_TRUE(banner->activeInHierarchy());
        const Color flash = banner->GetComponentInChildren<AnimatedTextColor>()->targetColor;
        ExpectReadable(label, {first, flash}, "on its ribbon");
        // Kept for people to look at.
        Frame();
        renderer->SavePng((Output() / (banner->name() + "_540x960.png")).string());
        StepUndrawn(2.0f);
    }
}

TEST_F(ContrastWorld, TheMenuTitleAndTheMissionsSubtitleReadOnEveryThemesSky) {
    Prefs::SetInt("TutorialLaunched", 1);  // the missions page opens
    Launch(kPhone, true, true);
    ASSERT_TRUE(BackgroundBackgroundManager::instance);
    BackgroundBackgroundManager& sky = *BackgroundBackgroundManager::instance;
    ASSERT_EQ(sky.LevelSkins.size(), 4u);
    auto eachTheme = [&](const std::function<void(const std::string&)>& check) {
        for (const LevelSkin& skin : sky.LevelSkins) {
            sky.levelSkin = skin;
            sky.ApplyBackgrounds();
            check("over the " + skin.LevelName + " sky");
        }
    };
    Text& title = *Get("Title").GetComponent<Text>();
    eachTheme([&](const std::string& where) { ExpectReadable(title, {title.color}, where); });

    Click(Menu().missions);
    StepUndrawn(1.2f);
    ASSERT_EQ(Menu().state, menuState::missions);
    Text& subtitle = *Get("NewEachDay").GetComponent<Text>();
    eachTheme([&](const std::string& where) { ExpectReadable(subtitle, {subtitle.color}, where); });
}

// A price the coins do not reach is greyed, yet still read: it says what the character costs.
TEST_F(ContrastWorld, TheShopPriceReadsOnItsGreyFace) {
    Prefs::SetInt("TutorialLaunched", 1);
    Launch(kPhone, true, true);
    ProgressManager::Instance().progress.Coins = 10;
    Click(Menu().shop);
    ASSERT_TRUE(StepUntil([] { return InScene("Shop"); }));
    StepUndrawn(1.5f);
    CharacterShop& shop = *Get("CharacterShop").GetComponent<CharacterShop>();
    ASSERT_FALSE(shop.items.empty());
    const CharacterShop::Item& first = shop.items.front();
    ASSERT_EQ(first.priceFace->sprite, shop.priceFaceGrey);
    ExpectReadable(*first.priceText, {first.priceText->color}, "on the grey face");
}

// ---------------------------------------------------------------------------------------------------
// The figure against its theme: standing on its step over the sky, and in front of a step's block as
// in the middle of a move.

/// How much of the figure's edge stands out: for each pixel on the edge of what the figure covers
/// (where its silhouette, drawn in black, darkens the picture by half), the best ratio between a figure
/// pixel within `reach` and what is behind the edge there. Only pixels inside `area` (the figure's box
/// on screen, in pixels from the top-left) count.
double ReadableEdge(const Bitmap& withFigure, const Bitmap& silhouette, const Bitmap& without, const RectF& area,
                    int reach) {
    const int w = without.width, h = without.height;
    static constexpr std::uint8_t kBlack[3] = {0, 0, 0};
    std::vector<char> covered(static_cast<std::size_t>(w * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            covered[y * w + x] = area.Contains({x + 0.5f, y + 0.5f}) &&
                                 2 * Sum(silhouette.At(x, y), without.At(x, y)) > Sum(without.At(x, y), kBlack);
    auto in = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && covered[y * w + x]; };
    int edge = 0, readable = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!in(x, y) || (in(x - 1, y) && in(x + 1, y) && in(x, y - 1) && in(x, y + 1))) continue;
            ++edge;
            const double behind = Luminance(without.At(x, y));
            double best = 1.0;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx)
                    if (in(x + dx, y + dy))
                        best = std::max(best, Ratio(Luminance(withFigure.At(x + dx, y + dy)), behind));
            if (best >= kFloor) ++readable;
        }
    EXPECT_GT(edge, 40) << "no figure drawn";
    return edge ? double(readable) / edge : 0.0;
}

/// The characters most at risk in a theme: those whose body colour is closest to its steps' block
/// and its middle range, the two things a figure is most often seen against.
std::vector<std::string> HardestCharacters(const RosterData& roster, const ThemeData& theme, std::size_t count) {
    std::vector<std::pair<double, std::string>> risk;
    for (const CharacterData& c : roster.characters) {
        const double body = Luminance(c.primary);
        risk.push_back({std::min(Ratio(body, Luminance(theme.palette.body)),
                                 Ratio(body, Luminance(theme.palette.mid))),
                        c.codeName});
    }
    std::sort(risk.begin(), risk.end());
    std::vector<std::string> names{roster.initialCharacter};
    for (const auto& [ratio, name] : risk) {
        if (names.size() > count) break;
        if (name != roster.initialCharacter) names.push_back(name);
    }
    return names;
}

/// The figure's sprite box on screen, in pixels from the top-left.
RectF FigureBox(const SpriteRenderer& figure) {
    const RectF world = figure.bounds();
    const Vector2 topLeft = Camera::main()->WorldToPixel({world.x, world.yMax(), 0});
    const Vector2 bottomRight = Camera::main()->WorldToPixel({world.xMax(), world.y, 0});
    return RectF(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
}

TEST_F(ContrastWorld, TheFigureStandsOutOfEveryThemeWhateverTheCharacter) {
    const auto roster = GameData::LoadCharacters(AssetPath("data/characters.json"));
    ASSERT_TRUE(roster);
    const std::vector<ThemeData> themes = Themes();
    ASSERT_EQ(themes.size(), 4u);
    OpenScene("Game", kPhone, true);
    engine().SetRenderer({});
    std::set<std::string> seen;
    // Each load of the match draws a theme other than the last one.
    for (int load = 0; load < 16 && seen.size() < themes.size(); ++load) {
        if (load > 0) LoadScene("Game");
        Step();
        const std::string theme = GameManager::instance->getSkin().LevelName;
        if (!seen.insert(theme).second) continue;
        const ThemeData& data = *std::find_if(themes.begin(), themes.end(),
                                              [&](const ThemeData& t) { return t.LevelName == theme; });
        GameObject& skin = Get("Skin");
        // The test puts each character's standing frame on the figure itself.
        skin.GetComponent<Animator>()->SetEnabled(false);
        skin.GetComponent<ReskinAnimator>()->SetEnabled(false);
        SpriteRenderer& figure = *skin.GetComponent<SpriteRenderer>();
        Transform& player = Get("Player").transform();
        const Vector3 standing = player.localPosition;
        for (const float drop : {0.0f, 0.5f}) {
            player.localPosition = standing - Vector3{0.0f, drop, 0.0f};
            figure.SetEnabled(false);
            const Bitmap without = Frame();
            figure.SetEnabled(true);
            for (const std::string& name : HardestCharacters(*roster.value, data, 3)) {
                figure.sprite = Resources::Load(name, name + "_0");
                ASSERT_TRUE(figure.sprite) << name;
                const Bitmap shot = Frame();
                figure.color = Color::black();
                const Bitmap silhouette = Frame();
                figure.color = Color::white();
                EXPECT_GE(ReadableEdge(shot, silhouette, without, FigureBox(figure), 4), 0.9)
                    << name << " in " << theme << (drop > 0 ? ", in front of a step" : ", on its step");
            }
        }
        player.localPosition = standing;
    }
    EXPECT_EQ(seen.size(), themes.size()) << "not every theme came up";
}

// ---------------------------------------------------------------------------------------------------
// The pickups against their theme: a clock and a coin where the figure passes through them, over the
// sky and in front of a step, stand out as the figure does; the scenery behind them does not compete.

TEST_F(ContrastWorld, TheClockAndTheCoinStandOutOfEveryTheme) {
    const std::vector<ThemeData> themes = Themes();
    ASSERT_EQ(themes.size(), 4u);
    OpenScene("Game", kPhone, true);
    engine().SetRenderer({});
    std::set<std::string> seen;
    for (int load = 0; load < 16 && seen.size() < themes.size(); ++load) {
        if (load > 0) LoadScene("Game");
        Step();
        const std::string theme = GameManager::instance->getSkin().LevelName;
        if (!seen.insert(theme).second) continue;
        StepManager& track = *Get("StepManager").GetComponent<StepManager>();
        Transform& player = Get("Player").transform();
        GameObject& skin = Get("Skin");
        skin.GetComponent<SpriteRenderer>()->SetEnabled(false);
        for (const char* kind : {"Reloj", "Moneda"}) {
            const Prefab& prefab = std::string(kind) == "Reloj" ? track.Reloj : track.Moneda;
            GameObject& pickup = Instantiate(prefab, nullptr, false);
            // Shown, not taken: the figure stands right there.
            for (Collider2D* area : pickup.GetComponentsInChildren<Collider2D>(true)) area->SetEnabled(false);
            Step();  // its Start, before it is put in place
            SpriteRenderer& sprite = *pickup.GetComponent<SpriteRenderer>();
            for (const float drop : {0.0f, 0.6f}) {
                const Vector3 at = player.position() + Vector3{0.0f, 0.45f - drop, 0.0f};
                pickup.transform().SetPosition(at);
                StepUndrawn(0.1f);  // its own float settles where it was put
                pickup.transform().SetPosition(at);
                sprite.SetEnabled(false);
                const Bitmap without = Frame();
                sprite.SetEnabled(true);
                const Bitmap shot = Frame();
                sprite.color = Color::black();
                const Bitmap silhouette = Frame();
                sprite.color = Color::white();
                EXPECT_GE(ReadableEdge(shot, silhouette, without, FigureBox(sprite), 4), 0.9)
                    << kind << " in " << theme << (drop > 0 ? ", in front of a step" : ", over the sky");
                if (drop == 0.0f) {
                    renderer->Install(engine());
                    Step();
                    renderer->SavePng((Output() / (std::string(kind) + "_" + theme + ".png")).string());
                    engine().SetRenderer({});
                }
            }
            Destroy(pickup);
            Step();
        }
    }
    EXPECT_EQ(seen.size(), themes.size()) << "not every theme came up";
}

// The clock reads as the bigger pickup at a glance.
TEST_F(ContrastWorld, TheClockIsClearlyLargerThanACoin) {
    OpenScene("Game", kPhone, true);
    engine().SetRenderer({});
    Step();
    StepManager& track = *Get("StepManager").GetComponent<StepManager>();
    GameObject& clock = Instantiate(track.Reloj, nullptr, false);
    GameObject& coin = Instantiate(track.Moneda, nullptr, false);
    const RectF clockBox = clock.GetComponent<SpriteRenderer>()->bounds();
    const RectF coinBox = coin.GetComponent<SpriteRenderer>()->bounds();
    EXPECT_GE(clockBox.h, coinBox.h * 1.5f);
    EXPECT_GE(clockBox.w, coinBox.w * 1.4f);
}

}  // namespace
}  // namespace tw::test
