/*
 * Builds the pages and the banner that a ServiceScreens component shows over any scene:
 * achievements, leaderboard, privacy and the question about the online board. BuildServiceScreens
 * puts that component on a canvas of its own and hands it builder callbacks, which fill an empty
 * sheet or banner on request. Every page starts from SheetFrame and then adds its rows with the
 * shared helpers. A leaderboard page is not edited in place: a tab press or a newer online answer
 * calls Show again, so the chosen tab and online board live in file-level variables that outlast
 * the page. While the online tab is up, a small component on the page polls the board client for
 * answers and replays.
 */
#include "scenes/ServiceScreensData.h"

#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <algorithm>

#include "content/BadgeArt.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/FocusScope.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/TextField.h"
#include "frontend/ReduceMotion.h"
#include "progression/Characters.h"
#include "progression/ModeRecords.h"
#include "progression/PlayDay.h"
#include "progression/Skin.h"
#include "frontend/SceneLoader.h"
#include "run/MatchReplay.h"
#include "run/Replay.h"
#include "run/ReplayStore.h"
#include "scenes/MainMenuBuilders.h"
#include "save/ProgressManager.h"
#include "scenes/SceneKit.h"
#include "services/BoardClient.h"
#include "services/BoardSetup.h"
#include "services/GPGSIds.h"
#include "services/LocalGamesService.h"
#include "services/ServiceScreens.h"
#include "words/TextOr.h"

#include <nlohmann/json.hpp>

namespace tw {
namespace {

using namespace kit;

// Over every scene and its panels, under the scene curtain.
constexpr int kScreensOrder = 800;

// The menu's own ink and wells, so these pages read as part of it.
using main_menu::kGold;
using main_menu::kInk;
using main_menu::kMuted;
using main_menu::kWellEdge;
using main_menu::kWellFill;

/// What is greyed while locked, and the gold well of the best score.
struct Shades {
    // best fills the highlighted row of a board and bestEdge draws its rim; locked also colours
    // the date and description of a locked achievement, through kLockedGrey.
    Color locked, best, bestEdge;
};
constexpr Shades kShades{Color::Hex(0xB9B4C6), Color::Hex(0xFFF3C4), Color::Hex(0xF2C94C)};
constexpr Color kLockedGrey = kShades.locked;

/// The page's panel, and where its first row starts under the title.
constexpr Vector2 kPanel{1000.0f, 1800.0f};
// Rows subtract their margins from these, so a row with 40 units free on each side is 1000 - 80 =
// 920 wide.
constexpr float kPanelWidth = kPanel.x, kPanelHeight = kPanel.y, kFirstRow = 180.0f;

// Each achievement's badge colour, in page order: the tutorial and match feats warm, the collection cool.
constexpr Color kBadgeColors[] = {
    Color::Hex(0x4CAF50), Color::Hex(0x42A5F5), Color::Hex(0x7E57C2), Color::Hex(0xFF7043), Color::Hex(0x26C6DA),
    Color::Hex(0xFFB300), Color::Hex(0xF06292), Color::Hex(0x8D6E63), Color::Hex(0xFFCA28), Color::Hex(0x29B6F6),
    Color::Hex(0xEC407A), Color::Hex(0x66BB6A), Color::Hex(0xAB47BC), Color::Hex(0x78909C), Color::Hex(0xFFA726),
    // Rush's three heights, warming as they rise.
    Color::Hex(0xFFB74D), Color::Hex(0xFF8A65), Color::Hex(0xE53935),
};
// Badge indexes the colours by an achievement's position without a range check, so a new
// achievement without a colour has to stop the build here.
static_assert(std::size(kBadgeColors) == std::size(GPGSIds::kAchievements), "every achievement has its badge colour");

// A label whose wanted size is also its largest: Fitted shrinks it from `size` towards `smallest`
// when a translation is too long for the box. Keep `smallest` at or below `size`.
Text& Line(GameObject& parent, const std::string& name, const Place& place, const std::string& text, int size,
           FontStyle style, Color color, TextAnchor alignment, int smallest) {
    return Fitted(Label(parent, name, place, text, {size, style, color, alignment}), smallest, size);
}

/// A round badge: the achievement's colour with its glyph, or grey once more when still locked.
void Badge(GameObject& parent, const Place& place, int index, bool unlocked) {
    // The width alone decides the disc and glyph size, so `place` is expected to be square.
    const int side = static_cast<int>(place.size.x);
    // `index` is the achievement's position in GPGSIds::kAchievements; the colour and the motif
    // both follow that order, so reordering the ids alone would give achievements each other's
    // badges.
    const Color fill = unlocked ? kBadgeColors[index] : kLockedGrey;
    // Every locked badge is the same grey disc.
    const std::string look = unlocked ? "badge" + std::to_string(index) : std::string("badgelocked");
    Image& disc = Picture(parent, "Badge", place, PillArt(side, side, fill, look));
    // Each achievement its own picture; a locked one only its padlock.
    ArtCache::Picture motif = unlocked ? Art().Get("badge/motif/" + std::to_string(index),
                                                   [index] { return BadgeArt::Motif(index); })
                                       : Art().IconGlyph(Icon::lock);
    // The glyph takes 70% of the disc: 56 units on the 80-unit badge of a row, 70 on the 100-unit
    // badge of the banner.
    Image& glyph = Picture(disc.gameObject(), "Glyph", Centred({0, 0}, {side * 0.7f, side * 0.7f}), std::move(motif));
    glyph.color = unlocked ? Color::white() : Color::Hex(0xF4F2F8);
}

/// `face` with its glyph level with the caption on a face `height` tall: the middle of the face above
/// the lip its art keeps at the bottom.
ButtonFace LevelFace(ButtonFace face, float height) {
    // Replaces whatever inset the caller set. For a face 124 tall with the default 56-unit glyph:
    // 0.93 * 124 - 8 = 107.32, half of it is 53.66, minus 28 gives a top inset of 25.66.
    face.iconInset = {40.0f, (0.93f * height - 8.0f) * 0.5f - face.iconSize * 0.5f};
    return face;
}

/// The backdrop that takes every touch, the page's panel, its title and its close button.
GameObject& SheetFrame(GameObject& sheet, const std::string& titleKey, const std::string& english) {
    // Picture makes elements that let touches through, so the backdrop has to ask for them
    // explicitly, or presses would reach the scene behind the sheet.
    Image& dim = Picture(sheet, "Backdrop", Filling(), SolidArt(Color(0.08f, 0.05f, 0.2f, 0.72f), "sheetdim"), false);
    dim.raycastTarget = true;
    Image& panel = Picture(sheet, "Panel", Centred({0, 0}, {kPanelWidth, kPanelHeight}),
                           PanelArt(static_cast<int>(kPanelWidth), static_cast<int>(kPanelHeight)), false);
    panel.raycastTarget = true;
    // Callers get the panel rather than the sheet, so all their positions are measured from the
    // panel's edges.
    GameObject& page = panel.gameObject();
    Line(page, "Title", FromTopLeft(50, 50, {620, 110}), TextOr(titleKey, english), 72, FontStyle::Bold, kInk,
         TextAnchor::MiddleLeft, 44);
    constexpr Vector2 kClose{420.0f, 124.0f};
    // The button covers the strip from 34 to 158 units above the panel's bottom edge, that is from
    // 1642 down on a panel 1800 tall; content placed by other builders is measured against that.
    CaptionButton(page, "CloseButton", AlongBottom(34, kClose),
                  LevelFace({ButtonColor::blue, Icon::close, TextOr("serviceCloseButton", "Close"), 44}, kClose.y));
    return page;
}

// Draws one row per id in the order of GPGSIds::kAchievements, unlocked or not, so a row keeps its
// position when its achievement is unlocked.
void BuildAchievements(GameObject& sheet) {
    GameObject& page = SheetFrame(sheet, "achievementsButton", "Achievements");
    const LocalGamesService& service = LocalGamesService::Current();
    int unlockedCount = 0;
    for (const char* id : GPGSIds::kAchievements) unlockedCount += service.IsUnlocked(id) ? 1 : 0;
    const int total = static_cast<int>(std::size(GPGSIds::kAchievements));
    Line(page, "Count", FromTopRight(50, 50, {280, 110}),
         std::to_string(unlockedCount) + " / " + std::to_string(total), 60, FontStyle::Bold, kInk,
         TextAnchor::MiddleRight, 40);

    constexpr float kRowHeight = 90.0f, kRowStep = 94.0f;
    // The title gets what the badge column and the date leave: 920 - 104 - 220 - 10 = 586 units.
    constexpr float kRowWidth = kPanelWidth - 80, kTextLeft = 104, kDateWidth = 220;
    for (int i = 0; i < total; ++i) {
        const std::string id = GPGSIds::kAchievements[i];
        // The presence of an unlock time is what marks the row as unlocked, and it is what makes
        // the dereference in the date label below valid.
        const std::optional<std::int64_t> when = service.UnlockTime(id);
        const bool unlocked = when.has_value();
        // The stem plus "Title" or "Desc" forms the text keys. A missing title falls back to the
        // stem itself, a missing description to an empty line.
        const std::string stem = AchievementTextKey(id);
        GameObject& row = Element(page, "Achievement_" + std::to_string(i + 1),
                                  AlongTop(kFirstRow + i * kRowStep, {kRowWidth, kRowHeight}));
        Badge(row, FromTopLeft(0, 5, {80, 80}), i, unlocked);
        // Title and date share the first line; the description has the whole second one.
        Line(row, "Title", FromTopLeft(kTextLeft, 0, {kRowWidth - kTextLeft - kDateWidth - 10, 48}),
             TextOr(stem + "Title", stem), 36, FontStyle::Bold, unlocked ? kInk : kMuted, TextAnchor::MiddleLeft, 24);
        Line(row, "Date", FromTopRight(0, 0, {kDateWidth, 48}),
             unlocked ? LocalDateText(*when) : TextOr("achievementLocked", "Locked"), 30, FontStyle::Normal,
             unlocked ? Color::Hex(0x2E7D32) : kLockedGrey, TextAnchor::MiddleRight, 24);
        Line(row, "Description", FromTopLeft(kTextLeft, 48, {kRowWidth - kTextLeft, 40}), TextOr(stem + "Desc", ""), 28,
             FontStyle::Normal, unlocked ? kInk : kLockedGrey, TextAnchor::MiddleLeft, 24);
    }
}

/// The boards of the leaderboard page, in the order of its tabs.
enum class Board { classic, rush, today, days, everyone };
// Kept outside the page because each tab press rebuilds the page; the leaderboard therefore
// reopens on the board shown last.
Board g_board = Board::classic;
/// The online board the Everyone tab shows: pressing the tab again steps through them.
int g_online = 0;
// The position in both arrays is the value of g_online and must agree with the cases in
// OnlineBoardName. The step in the tab's handler wraps at 3, so another online board needs a
// change in all of these places.
constexpr const char* kOnlineKeys[] = {"boardClassic", "boardRush", "boardToday"};
constexpr const char* kOnlineEnglish[] = {"Classic", "Rush", "Today"};

// The name under which the client fetches and stores a board. The daily one carries the current
// UTC day and is worked out at each call, so it moves to a new board at UTC midnight.
std::string OnlineBoardName() {
    if (g_online == 1) return "rush";
    if (g_online == 2) return "daily-" + PlayDay::Text(PlayDay::UtcToday());
    return "classic";
}

/// Watches what the online board sends while the Everyone tab is up: a newer answer redraws the page,
/// and a run asked for by its Watch button is played back once its replay has come.
class OnlineBoardWatch : public Component {
public:
    // Fetch time of the answer the page was drawn from. The default value stands for none, so the
    // first fresh answer counts as newer and triggers a redraw.
    std::chrono::system_clock::time_point shownFetch{};
    // Set by a row's Watch button; a run is taken from the client only while this is true.
    bool waitingForRun = false;

    // Runs every frame, handling a requested run ahead of a board redraw because playing a run
    // leaves the page altogether.
    void Update() override {
        BoardClient* client = BoardClient::Active();
        if (!client || !ServiceScreens::instance) return;
        if (waitingForRun) {
            // The run arrives some frames after it was asked for, so this polls. The flag is
            // cleared before decoding, so a replay that cannot be read is logged once and the page
            // stays open.
            if (std::optional<std::string> bytes = client->TakeRun()) {
                waitingForRun = false;
                ReplayFormat::Decoded decoded = ReplayFormat::Decode(*bytes);
                if (!decoded.replay) {
                    Log::Warning("online board: the run to watch cannot be read: " + decoded.error);
                    return;
                }
                // The sheet goes first, so it does not stay over the match, and the replay is
                // handed over before the change to the scene that plays it. The replay is held in
                // a local, so closing the page does not affect it, and the return keeps the code
                // below from showing the leaderboard again.
                ServiceScreens::instance->Close();
                MatchReplay::Play(std::make_shared<const Replay>(std::move(*decoded.replay)), MatchReplay::Playback::Watch);
                SceneLoader::Change("Game");
                return;
            }
        }
        const std::optional<BoardClient::BoardView> view = client->Board(OnlineBoardName());
        // Comparing with shownFetch stops the page from being rebuilt every frame: OnlineRows
        // records the time of the answer it draws, so the same answer does not match again.
        if (view && view->fresh && view->fetched != shownFetch)
            ServiceScreens::instance->Show(ServiceScreens::Sheet::leaderboard);
    }
};

/// The online board's page: its top entries and the player's own place, each with Watch; offline, the
/// last answer it had and how old it is.
void OnlineRows(GameObject& page, float firstRow) {
    BoardClient* client = BoardClient::Active();
    // Puts one centred message where the rows would be; used when there is nothing to list.
    auto say = [&](const std::string& text) {
        Line(page, "Empty", AlongTop(700, {kPanelWidth - 120, 200}), text, 40, FontStyle::Normal, kMuted,
             TextAnchor::MiddleCenter, 24);
    };
    if (!client) {
        say(TextOr("boardOff", "Not posting to an online board."));
        return;
    }
    const std::string board = OnlineBoardName();
    client->Fetch(board);
    // Added before the early returns below, so a page that is still empty or offline is also
    // redrawn when an answer comes.
    auto& watch = page.AddComponent<OnlineBoardWatch>();
    const std::optional<BoardClient::BoardView> view = client->Board(board);
    if (view) watch.shownFetch = view->fetched;
    // Parsing with exceptions turned off turns malformed text into a discarded value, and no view
    // gives a null one. Neither is an object, so the is_object checks below cover both.
    nlohmann::json answer = view ? nlohmann::json::parse(view->json, nullptr, false) : nlohmann::json();
    float y = firstRow;
    // Without any stored answer the line says only that the board is offline; with an old one it
    // adds the age, and the old entries are still listed below.
    if (!view || !view->fresh) {
        std::string text = TextOr("boardOffline", "Offline");
        if (view && answer.is_object()) {
            // duration_cast drops the remainder, so an answer 119 seconds old reads as 1 minute.
            const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(std::chrono::system_clock::now() - view->fetched).count();
            text += " · " + TextOr("boardLastSeen", "last answer {0} min ago");
            if (const std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(minutes));
        }
        Line(page, "Offline", AlongTop(y, {kPanelWidth - 80, 50}), text, 30, FontStyle::Bold, Color::Hex(0xC62828),
             TextAnchor::MiddleCenter, 24);
        // Moves the rows below the offline line: its 50 units plus a gap of 6.
        y += 56;
    }
    // is_object has to be tested first, since indexing by key is meant for objects. On this
    // non-const object a missing "entries" is added as null and so fails is_array. With no answer
    // at all, the offline line already says enough.
    if (!answer.is_object() || !answer["entries"].is_array() || answer["entries"].empty()) {
        if (view) say(TextOr("boardEmpty", "No climbs yet"));
        return;
    }
    // `read` below fills this by position, so the field order and its initialiser have to change
    // together. An empty `run` means there is no replay to watch.
    struct Entry {
        int rank = 0;
        std::string name, run;
        std::int64_t score = 0;
        bool you = false;
    };
    std::vector<Entry> entries;
    const std::string me = client->playerId();
    auto read = [&](const nlohmann::json& e, bool you) {
        if (!e.is_object() || !e["rank"].is_number_integer() || !e["score"].is_number_integer() || !e["name"].is_string())
            return;
        entries.push_back({e["rank"].get<int>(), e["name"].get<std::string>(), e.value("run", std::string()),
                           e["score"].get<std::int64_t>(), you});
    };
    // Counts accepted entries, so one that is skipped does not use up a place in the list.
    constexpr std::size_t kTop = 14;
    for (const nlohmann::json& e : answer["entries"]) {
        if (entries.size() >= kTop) break;
        read(e, false);
    }
    // The player's own place under the top when it is not in it.
    if (answer.contains("you") && answer["you"].is_object()) {
        // A player ranked 20th is appended as one more row after the top 14, while one ranked 3rd
        // only has entries[2] highlighted. A missing rank reads as 0, which highlights nothing in
        // a list that has entries.
        const int rank = answer["you"].value("rank", 0);
        if (rank > static_cast<int>(kTop) || entries.empty()) read(answer["you"], true);
        else if (rank >= 1 && rank <= static_cast<int>(entries.size())) entries[static_cast<std::size_t>(rank - 1)].you = true;
    }
    constexpr float kRowHeight = 60.0f, kRowStep = 64.0f;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const Place place = AlongTop(y + i * kRowStep, {kPanelWidth - 80, kRowHeight});
        // The player's own row takes the gold look. Both art names and their colours are the same
        // as on the local boards in BuildLeaderboard, so change them together.
        GameObject& row = Picture(page, "Online_" + std::to_string(i + 1), place,
                                  WellArt(static_cast<int>(place.size.x), static_cast<int>(kRowHeight), 30,
                                          e.you ? kShades.best : kWellFill, e.you ? kShades.bestEdge : kWellEdge,
                                          e.you ? "bestrow" : "scorerow"),
                                  false)
                              .gameObject();
        // The rank comes from the answer and not from the row's position, so the player's appended
        // row shows the real one.
        Line(row, "Rank", FromTopLeft(16, 0, {110, kRowHeight}), std::to_string(e.rank) + ".", 32, FontStyle::Bold, kInk,
             TextAnchor::MiddleLeft, 24);
        Line(row, "Name", FromTopLeft(130, 0, {420, kRowHeight}), e.name, 32, FontStyle::Bold, kInk, TextAnchor::MiddleLeft,
             24);
        Line(row, "Score", FromTopRight(110, 0, {230, kRowHeight}), std::to_string(e.score), 34, FontStyle::Bold, kInk,
             TextAnchor::MiddleRight, 24);
        if (!e.run.empty()) {
            Button& play = RoundButton(row, "Watch", FromTopRight(14, 3, {54, 54}), ButtonColor::green, Icon::play);
            // The press comes long after this function has returned, so the handler holds a Ref it
            // can test and its own copy of the run id; `entries` is gone by then.
            const Ref<OnlineBoardWatch> watcher = &watch;
            play.onClick.push_back([run = e.run, watcher] {
                // Only starts the request. OnlineBoardWatch::Update picks up the result and begins
                // the playback.
                if (BoardClient* c = BoardClient::Active()) c->FetchRun(run);
                if (watcher) watcher->waitingForRun = true;
            });
        }
    }
}

/// One line of a board: its score, the character who made it (may be empty) and the text at its right.
struct BoardRow {
    int score = 0;
    // The key looked up in Characters::CharactersDatabase for the row's sticker; the today and
    // days boards leave it empty.
    std::string character;
    // A date on the classic, rush and days boards, the number of the try on today's.
    std::string right;
};

// Collects a local board in the order it is shown: BuildLeaderboard numbers rows by position and
// highlights the first. Only today's tries are sorted here; the classic and rush lists keep the
// order they are stored in.
std::vector<BoardRow> RowsOf(Board board) {
    std::vector<BoardRow> rows;
    const ModeRecords modes = ModeRecords::From(ProgressManager::Instance().progress);
    switch (board) {
        case Board::classic:
            for (const LocalGamesService::Score& s : LocalGamesService::Current().Scores())
                rows.push_back({static_cast<int>(s.score), s.character, LocalDateText(s.time)});
            break;
        case Board::rush:
            for (const ModeRecords::BoardEntry& e : modes.rushBoard) rows.push_back({e.score, e.character, e.date});
            break;
        case Board::today: {
            const std::vector<int> tries = modes.TriesOf(PlayDay::Text(PlayDay::UtcToday()));
            // Tries are numbered before sorting, so each keeps its own number: scores of 50 and
            // then 80 are listed as 80 with "Try 2", then 50 with "Try 1".
            for (std::size_t i = 0; i < tries.size(); ++i)
                rows.push_back({tries[i], "", TextOr("boardTry", "Try") + " " + std::to_string(i + 1)});
            // The stable sort keeps the earlier try first when scores are equal.
            std::stable_sort(rows.begin(), rows.end(), [](const BoardRow& a, const BoardRow& b) { return a.score > b.score; });
            break;
        }
        case Board::days:
            // Newest day first.
            for (auto it = modes.dailyBest.rbegin(); it != modes.dailyBest.rend(); ++it) rows.push_back({it->second, "", it->first});
            break;
        case Board::everyone: break;  // the online board's own rows (OnlineRows)
    }
    return rows;
}

/// The best kept replay of the classic climb, of rush and of today's climb: the one Watch plays.
std::optional<MatchSetup> BestKeptReplay() {
    std::optional<MatchSetup> best;
    // Below any score from zero up, so a kept replay that scored 0 is still offered.
    int bestScore = -1;
    // The daily setup names the current UTC day, so a replay kept from an earlier day is not
    // considered.
    const MatchSetup today{MatchMode::Daily, 0, PlayDay::Text(PlayDay::UtcToday())};
    for (const MatchSetup& setup : {MatchSetup{MatchMode::Classic, 0, ""}, MatchSetup{MatchMode::Rush, 0, ""}, today}) {
        // The strict comparison lets the earlier mode win a tie, in the order classic, rush,
        // today.
        if (const std::optional<Replay> kept = ReplayStore::LoadBest(setup); kept && kept->result.score > bestScore) {
            bestScore = kept->result.score;
            best = setup;
        }
    }
    return best;
}

/// "Watch" beside the title: the player's best kept replay, played back in the game.
void WatchButton(GameObject& page) {
    // Looked up again each time the leaderboard is built. Without any kept replay the page simply
    // has no Watch button.
    const std::optional<MatchSetup> best = BestKeptReplay();
    if (!best) return;
    constexpr Vector2 kWatch{320.0f, 124.0f};
    ButtonFace face{ButtonColor::green, Icon::play, TextOr("watchReplayButton", "Watch"), 44};
    // Level with the caption, as on the close button.
    face.iconInset = {30.0f, (0.93f * kWatch.y - 8.0f) * 0.5f - face.iconSize * 0.5f};
    Button& button = CaptionButton(page, "WatchButton", FromTopRight(50, 40, kWatch), face);
    // Captures the setup by value because `best` ends with this function; the sheet is closed
    // before the replay starts.
    button.onClick.push_back([setup = *best] {
        if (ServiceScreens::instance) ServiceScreens::instance->Close();
        ReplayStore::Watch(setup);
    });
}

// Draws the title, the Watch button and the tabs, then either the online rows or up to 20 local
// ones for the board in g_board.
void BuildLeaderboard(GameObject& sheet) {
    GameObject& page = SheetFrame(sheet, "leaderboardButton", "Leaderboard");
    WatchButton(page);
    // One tab per board; a press shows that board in place of this one.
    struct Tab {
        Board board;
        const char* key;
        const char* english;
    };
    // Everyone has to stay last: without a board client the loop stops after four tabs and so
    // leaves out exactly that one.
    constexpr Tab kTabs[] = {{Board::classic, "boardClassic", "Classic"},
                             {Board::rush, "boardRush", "Rush"},
                             {Board::today, "boardToday", "Today"},
                             {Board::days, "boardDays", "30 days"},
                             {Board::everyone, "boardEveryone", "Everyone"}};
    // The Everyone tab is there when the game posts to an online board.
    const int tabs = BoardClient::Active() ? 5 : 4;
    // g_board may still name the online tab from a time when a client was active; without this
    // reset the page would show a board that has no tab.
    if (tabs == 4 && g_board == Board::everyone) g_board = Board::classic;
    // The tabs share the 920 units left between the margins: five are (920 - 4 * 12) / 5 = 174.4
    // wide, four are (920 - 3 * 12) / 4 = 221.
    const float kTabGap = 12.0f, kTabTop = 175.0f, kTabWidth = (kPanelWidth - 80 - (tabs - 1) * kTabGap) / tabs;
    for (int i = 0; i < tabs; ++i) {
        const Tab& tab = kTabs[i];
        const bool shown = tab.board == g_board;
        ButtonFace face{shown ? ButtonColor::green : ButtonColor::grey, Icon::star, TextOr(tab.key, tab.english), 36};
        face.iconSize = 26.0f;
        // Level with the caption, as the close button's glyph.
        face.iconInset = {12.0f, (0.93f * 96.0f - 8.0f) * 0.5f - face.iconSize * 0.5f};
        Button& button = CaptionButton(page, std::string("Board_") + tab.key,
                                       FromTopLeft(40 + i * (kTabWidth + kTabGap), kTabTop, {kTabWidth, 96}), face);
        // Lets the caption shrink to 24, since a tab can be under 175 units wide and also holds a
        // glyph.
        Fitted(CaptionOf(button), 24, 36);
        const Board board = tab.board;
        button.onClick.push_back([board] {
            // Everyone pressed again shows the next online board.
            if (board == Board::everyone && g_board == Board::everyone) g_online = (g_online + 1) % 3;
            g_board = board;
            if (ServiceScreens::instance) ServiceScreens::instance->Show(ServiceScreens::Sheet::leaderboard);
        });
    }
    if (g_board == Board::everyone) {
        Line(page, "OnlineBoard", AlongTop(280, {kPanelWidth - 80, 50}),
             TextOr("boardEveryone", "Everyone") + " · " + TextOr(kOnlineKeys[g_online], kOnlineEnglish[g_online]), 34,
             FontStyle::Bold, kInk, TextAnchor::MiddleCenter, 24);
        // The rows start 10 units under the board's name, which takes 280 to 330.
        OnlineRows(page, 340);
        return;
    }
    const std::vector<BoardRow> rows = RowsOf(g_board);
    if (rows.empty()) {
        const bool classic = g_board == Board::classic;
        Line(page, "Empty", AlongTop(700, {kPanelWidth - 120, 200}),
             classic ? TextOr("leaderboardEmpty", "No scores yet.") : TextOr("boardEmpty", "No climbs yet"), 44,
             FontStyle::Normal, kMuted, TextAnchor::MiddleCenter, 28);
        return;
    }
    // Tabs end at 175 + 96 = 271, so the first row clears them. The twentieth starts at 295 + 19 *
    // 64 = 1511 and ends at 1571, above the Close button at 1642; check this sum before raising
    // the row count or the step.
    constexpr float kRowHeight = 60.0f, kRowStep = 64.0f, kBoardFirstRow = 295.0f;
    constexpr std::size_t kMostRows = 20;
    // May be null, in which case the rows are drawn without stickers.
    const Characters* roster = Characters::instance.get();
    for (std::size_t i = 0; i < rows.size() && i < kMostRows; ++i) {
        const BoardRow& s = rows[i];
        const bool best = i == 0;
        const Place place = AlongTop(kBoardFirstRow + i * kRowStep, {kPanelWidth - 80, kRowHeight});
        GameObject& row =
            best ? Picture(page, "Score_1", place,
                           WellArt(static_cast<int>(place.size.x), static_cast<int>(kRowHeight), 30, kShades.best,
                                   kShades.bestEdge, "bestrow"),
                           false)
                       .gameObject()
                 : Picture(page, "Score_" + std::to_string(i + 1), place,
                           WellArt(static_cast<int>(place.size.x), static_cast<int>(kRowHeight), 30, kWellFill,
                                   kWellEdge, "scorerow"),
                           false)
                       .gameObject();
        Line(row, "Rank", FromTopLeft(16, 0, {90, kRowHeight}), std::to_string(i + 1) + ".", 34, FontStyle::Bold,
             best ? Color::Hex(0xB8860B) : kInk, TextAnchor::MiddleLeft, 20);
        if (roster && !s.character.empty()) {
            // A stored character that is not in the database, or has no sprite, just leaves the
            // sticker's place blank; the score keeps its column either way.
            auto found = roster->CharactersDatabase.find(s.character);
            if (found != roster->CharactersDatabase.end() && found->second && found->second->mainSprite)
                Picture(row, "Sticker", FromTopLeft(110, 3, {54, 54}), found->second->mainSprite);
        }
        Line(row, "Score", FromTopLeft(200, 0, {300, kRowHeight}), std::to_string(s.score), best ? 42 : 36,
             FontStyle::Bold, kInk, TextAnchor::MiddleLeft, 22);
        Line(row, "Date", FromTopRight(20, 0, {300, kRowHeight}), s.right, 30, FontStyle::Normal, kMuted,
             TextAnchor::MiddleRight, 24);
    }
}

void BuildPrivacy(GameObject& sheet) {
    GameObject& page = SheetFrame(sheet, "privacyTitle", "Privacy");
    // The box runs from 200 to 1580 and so ends above the Close button; a long translation shrinks
    // to as little as 26.
    Line(page, "Body", FromTopLeft(60, 200, {kPanelWidth - 120, kPanelHeight - 420}),
         TextOr("privacyText", "This game collects nothing."), 44, FontStyle::Normal, kInk, TextAnchor::UpperLeft, 26);
}

/// Whether to post runs to the online board, and under which name: asked once, typed by the player
/// (never their account's name), checked before it is kept.
void BuildBoardQuestion(GameObject& sheet) {
    GameObject& page = SheetFrame(sheet, "boardQuestionTitle", "Online board");
    std::string body = TextOr("boardQuestionBody",
                              "Post your best runs to the online board at {0}? Other players see them with your name. "
                              "Every run is checked by its replay.");
    // A translation without the {0} mark is shown as it stands, without the board's address.
    if (const std::size_t at = body.find("{0}"); at != std::string::npos) body.replace(at, 3, BoardSetup::Url());
    Line(page, "Body", FromTopLeft(60, 200, {kPanelWidth - 120, 420}), body, 44, FontStyle::Normal, kInk,
         TextAnchor::UpperLeft, 26);
    Line(page, "NameLabel", FromTopLeft(60, 660, {kPanelWidth - 120, 70}), TextOr("boardNameLabel", "Your name on the board"),
         40, FontStyle::Bold, kInk, TextAnchor::MiddleLeft, 24);
    Image& well = Picture(page, "NameField", FromTopLeft(60, 740, {kPanelWidth - 120, 110}),
                          WellArt(static_cast<int>(kPanelWidth - 120), 110, 30, kWellFill, kWellEdge, "namefield"), false);
    // Inset by 30 units at both ends of the 880-unit well, which leaves 820 for the typed name.
    Text& typed = Line(well.gameObject(), "Typed", FromTopLeft(30, 0, {kPanelWidth - 180, 110}), "", 48, FontStyle::Bold,
                       kInk, TextAnchor::MiddleLeft, 28);
    auto& field = well.gameObject().AddComponent<TextField>();
    field.label = &typed;
    field.maxCharacters = BoardSetup::kMaxNameLength;
    // Starts with the name kept from before, cleaned first, so the player can accept it without
    // typing.
    field.value = BoardSetup::CleanName(Prefs::GetString(BoardSetup::kNamePref));
    Text& hint = Line(page, "NameHint", FromTopLeft(60, 860, {kPanelWidth - 120, 60}),
                      TextOr("boardNameHint", "1 to 16 letters, digits or spaces"), 32, FontStyle::Normal, kMuted,
                      TextAnchor::MiddleLeft, 20);

    // Handlers outlive this function, so they hold Refs and test them before use instead of
    // keeping plain references to the field and the hint.
    const Ref<TextField> name = &field;
    const Ref<Text> hintRef = &hint;
    Button& yes = CaptionButton(page, "AgreeButton", Centred({-235, -180}, {430, 130}),
                                LevelFace({ButtonColor::green, Icon::play, TextOr("boardAgree", "Post my runs"), 40}, 130));
    Button& no = CaptionButton(page, "DeclineButton", Centred({235, -180}, {430, 130}),
                               LevelFace({ButtonColor::grey, Icon::close, TextOr("boardDecline", "No, thanks"), 40}, 130));
    if (FocusScope* scope = sheet.GetComponent<FocusScope>()) scope->firstSelected = &yes;
    // Closing the sheet any other way is a no as well: the question is asked once.
    if (ServiceScreens::instance) ServiceScreens::instance->closing = [] { BoardSetup::Answer(false, {}); };
    yes.onClick.push_back([name, hintRef] {
        // A name with nothing left after cleaning turns the hint red and keeps the sheet open, so
        // no answer is recorded yet.
        if (!name || BoardSetup::CleanName(name->value).empty()) {
            if (hintRef) hintRef->color = Color::Hex(0xC62828);
            return;
        }
        // Copied before the sheet closes, because the field belongs to the sheet.
        const std::string chosen = name->value;
        if (ServiceScreens::instance) {
            // Clearing the callback has to come before Close, or closing would record a refusal
            // ahead of the agreement.
            ServiceScreens::instance->closing = nullptr;
            ServiceScreens::instance->Close();
        }
        BoardSetup::Answer(true, chosen);
    });
    // Only closes: the `closing` callback is still set and records the refusal.
    no.onClick.push_back([] {
        if (ServiceScreens::instance) ServiceScreens::instance->Close();
    });
}

// Lays out the notice for one unlocked achievement on an object the caller supplies; `id` picks
// both the badge and the title.
void BuildBanner(GameObject& banner, const std::string& id) {
    constexpr float kWidth = 900.0f, kHeight = 140.0f;
    // Below the match's top bar (score, pause, coins and time bar end 300 units down) with room to spare.
    constexpr float kTop = 340.0f;
    RectTransform& rt = RectTransform::Of(banner);
    // Anchors and pivot are both at the top centre, so the negative y below puts the banner's top
    // edge 340 units under the screen's top at any screen height.
    rt.SetAnchors({0.5f, 1}, {0.5f, 1});
    rt.SetPivot({0.5f, 1});
    rt.SetSizeDelta({kWidth, kHeight});
    rt.SetAnchoredPosition({0, -kTop});
    Picture(banner, "Plate", Filling(),
            PillArt(static_cast<int>(kWidth), static_cast<int>(kHeight), Color(0.16f, 0.1f, 0.36f, 0.92f), "banner"),
            false);
    // An id that is not in the list keeps index 0 and so shows the first achievement's badge,
    // while the title still comes from the id given.
    int index = 0;
    for (int i = 0; i < static_cast<int>(std::size(GPGSIds::kAchievements)); ++i)
        if (id == GPGSIds::kAchievements[i]) index = i;
    Badge(banner, FromTopLeft(26, 20, {100, 100}), index, true);
    Line(banner, "Caption", FromTopLeft(148, 16, {710, 48}), TextOr("achievementUnlocked", "Achievement unlocked"), 32,
         FontStyle::Normal, kGold, TextAnchor::MiddleLeft, 20);
    const std::string stem = AchievementTextKey(id);
    Line(banner, "Title", FromTopLeft(148, 62, {710, 62}), TextOr(stem + "Title", stem), 44, FontStyle::Bold,
         Color::white(), TextAnchor::MiddleLeft, 24);
}

}  // namespace

// Uses the part after the last dot: "game.firstWin" becomes "ach_firstWin", to which callers add
// "Title" or "Desc". An id without a dot is used whole.
std::string AchievementTextKey(const std::string& achievementId) {
    const std::size_t dot = achievementId.rfind('.');
    return "ach_" + (dot == std::string::npos ? achievementId : achievementId.substr(dot + 1));
}

// The date in the device's time zone, so near midnight it can differ from the UTC day that names
// the daily boards.
std::string LocalDateText(std::int64_t unixTime) {
    // A time the calendar cannot hold shows no date rather than whatever the buffer held.
    const std::time_t t = static_cast<std::time_t>(unixTime);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return {};
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    // strftime returns 0 when the text does not fit, and the buffer's content is then unspecified,
    // so it must not be read.
    if (length == 0) return {};
    return std::string(text, length);
}

// Creates the canvas and sets up its ServiceScreens component. Pages are not built here: the
// component calls the builders below when it needs one.
void BuildServiceScreens(Scene& scene) {
    GameObject& canvas = RootCanvas(scene, "ServiceScreens");
    canvas.GetComponent<Canvas>()->sortingOrder = kScreensOrder;
    auto& screens = canvas.AddComponent<ServiceScreens>();
    screens.canvas = &canvas;
    screens.bannerSlideSeconds = 0.35f;
    screens.bannerHoldSeconds = 2.6f;
    // In from the side, under the match's counters: dropping from the top it passed over the coins.
    screens.bannerRise = 0.0f;
    // More than the 1080-unit reference width, so on a portrait screen of that width the 900-unit
    // banner starts wholly outside.
    screens.bannerShift = 1200.0f;
    // A new Sheet kind needs a case here; without one the sheet would stay empty, with no frame
    // and no Close button.
    screens.buildSheet = [](GameObject& sheet, ServiceScreens::Sheet kind) {
        switch (kind) {
            case ServiceScreens::Sheet::achievements: BuildAchievements(sheet); break;
            case ServiceScreens::Sheet::leaderboard: BuildLeaderboard(sheet); break;
            case ServiceScreens::Sheet::privacy: BuildPrivacy(sheet); break;
            case ServiceScreens::Sheet::boardQuestion: BuildBoardQuestion(sheet); break;
        }
    };
    screens.buildBanner = BuildBanner;
    // Passed as a function so that the setting is read whenever it is asked for, and a change by
    // the player needs no rebuild.
    screens.holdsStill = [] { return ReduceMotion::On(); };
}

}  // namespace tw
