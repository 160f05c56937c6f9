#include "progression/Characters.h"

#include <algorithm>

#include "engine/Assert.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Singleton.h"
#include "save/ProgressManager.h"

namespace tw {

Ref<Characters> Characters::instance;

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

/// The text before the first occurrence of `separator` (all of it when there is none).
std::string FirstWord(const std::string& text, char separator) {
    return text.substr(0, text.find(separator));
}

bool RandomModeOn() { return Prefs::GetInt("RandomCharacter") == 1; }

}  // namespace

ProgressManager& Characters::progressManager() { return ProgressManager::Instance(); }

void Characters::Awake() {
    if (!ClaimInstance(instance, *this, true)) return;
    if (!progressManager().ProgressHasLoaded)
        Log::Warning("Characters built before the progress was loaded: the roster follows a new record");

    if (CharactersArray.empty()) {
        // Without characters nothing here can answer; callers skip what needs a missing roster.
        Log::Error("Characters: the roster is empty, so the character roster is not available");
        instance.reset();
        Destroy(gameObject());
        return;
    }
    LoadCharacters();

    const std::string saved = progressManager().progress.SelectedCharacter;
    if (saved.empty()) {
        ForceUnlockCharacter(initialCharacter.codeName);
        ForceUnlockCharacter(kRandomCharacter);
        ForceUnlockCharacter(kFollowCharacter);
        ForceUnlockCharacter(kRateCharacter);
        setSelectedCharacter(initialCharacter.codeName);
    } else if (FindOrNull(saved)) {
        setSelectedCharacter(saved);
    } else {
        // A save from a build that still had this character: play the starting one instead of failing.
        Log::Warning("The saved character \"" + saved + "\" is not in the roster; selecting \"" +
                     initialCharacter.codeName + "\"");
        setSelectedCharacter(initialCharacter.codeName);
    }
}

void Characters::LoadCharacters() {
    GameProgress& progress = progressManager().progress;
    for (Skin& skin : CharactersArray) {
        if (CharactersDatabase.contains(skin.codeName)) {
            Log::Error("Characters: the code name \"" + skin.codeName + "\" is in CharactersArray twice");
            TW_ASSERT(false, "CharactersArray holds the same code name twice");
        }
        CharactersDatabase[skin.codeName] = &skin;
        CharactersInOrder.push_back(skin.codeName);
        if (!progress.Stats_CharacterGamesPlayed->contains(skin.codeName))
            (*progress.Stats_CharacterGamesPlayed)[skin.codeName] = 0;
    }
    m_loadedArray = CharactersArray.data();
    m_loadedSize = CharactersArray.size();
    progressManager().SaveProgress(false);

    // Names in the record that match no character are simply not looked at.
    const std::vector<std::string>& stored = *progress.UnlockedCharacters;
    for (auto& [codeName, skin] : CharactersDatabase) {
        skin->unlocked = false;
        if (Contains(stored, codeName)) {
            skin->unlocked = true;
            UnlockedCharacters.push_back(codeName);
        } else {
            LockedCharacters.push_back(codeName);
        }
    }
}

void Characters::CheckArray() const {
    TW_ASSERT(CharactersArray.data() == m_loadedArray && CharactersArray.size() == m_loadedSize,
              "CharactersArray was resized after the roster loaded");
}

Skin* Characters::FindOrNull(const std::string& name) const {
    CheckArray();
    auto it = CharactersDatabase.find(name);
    return it == CharactersDatabase.end() ? nullptr : it->second;
}

Skin& Characters::Find(const std::string& name, const char* caller) const {
    Skin* skin = FindOrNull(name);
    if (!skin) Log::Error(std::string("Characters::") + caller + ": no character \"" + name + "\"");
    TW_ASSERT(skin, "a code name that is not in the roster was given to Characters");
    return *skin;
}

bool Characters::UnlockCharacter(const std::string& name) {
    Skin& skin = Find(name, "UnlockCharacter");
    if (isCharacterUnlocked(name)) return true;
    return Unlock(skin);
}

Characters::Unlocks Characters::Remember() const {
    return {UnlockedCharacters, LockedCharacters, *progressManager().progress.UnlockedCharacters};
}

void Characters::Restore(const Unlocks& unlocks) {
    UnlockedCharacters = unlocks.unlocked;
    LockedCharacters = unlocks.locked;
    *progressManager().progress.UnlockedCharacters = unlocks.recorded;
    for (Skin& skin : CharactersArray) skin.unlocked = Contains(UnlockedCharacters, skin.codeName);
}

void Characters::ForceUnlockCharacter(const std::string& name) { Unlock(Find(name, "ForceUnlockCharacter")); }

void Characters::UnlockCollection(Collection collection) {
    for (Skin& skin : CharactersArray)
        if (skin.collection == collection && !isCharacterUnlocked(skin.codeName)) Unlock(skin);
}

bool Characters::Unlock(Skin& skin) {
    skin.unlocked = true;
    const bool saved = SaveUnlockedCharacter(skin.codeName);
    std::erase(LockedCharacters, skin.codeName);
    // Forcing an unlocked one again must not count it twice in the draw.
    if (!Contains(UnlockedCharacters, skin.codeName)) UnlockedCharacters.push_back(skin.codeName);
    return saved;
}

bool Characters::SaveUnlockedCharacter(const std::string& name) {
    GameProgress& progress = progressManager().progress;
    if (!Contains(*progress.UnlockedCharacters, name)) progress.UnlockedCharacters->push_back(name);
    return progressManager().SaveProgress(false);
}

void Characters::setSelectedCharacter(const std::string& characterName) {
    Skin& skin = Find(characterName, "setSelectedCharacter");
    selectedCharacterName = characterName;
    selectedCharacter = &skin;
    progressManager().progress.SelectedCharacter = characterName;
    progressManager().SaveProgress(false);
}

const Skin& Characters::getSelectedCharacter() const {
    TW_ASSERT(selectedCharacter, "getSelectedCharacter() called before the roster loaded");
    if (!RandomModeOn() || Prefs::GetInt("isRandomRandy") != 0) return *selectedCharacter;
    // The draw is matched by its first word, as the display names are built from the code names.
    const std::string drawn = FirstWord(randomUnlocked, '_');
    if (!randomUnlocked.empty()) {
        for (const Skin& skin : CharactersArray)
            if (FirstWord(skin.name, ' ') == drawn) return skin;
    }
    // No draw yet in this run, or nothing matches it: every draw is also selected, so the selection
    // is the character on the track, and the end of the match still gets a real name and shape.
    return *selectedCharacter;
}

std::string Characters::getSelectedCharacterName() const {
    if (!RandomModeOn()) return selectedCharacterName;
    return getSelectedCharacter().name;
}

bool Characters::CanBeDrawn(const std::string& name, const std::string& current, bool rate,
                            bool follow) const {
    if (!current.empty() && name == current) return false;
    if (name == kRandomCharacter) return false;
    if (name == kRateCharacter && !rate) return false;
    if (name == kFollowCharacter && !follow) return false;
    return true;
}

std::string Characters::RandomUnlockedCharacter(bool setCharacter) {
    const std::string current = setCharacter ? progressManager().progress.SelectedCharacter : std::string();
    const bool rate = Prefs::GetInt("Rate") == 1;
    const bool follow = Prefs::GetInt("Follow") == 1;
    const int count = static_cast<int>(UnlockedCharacters.size());

    const bool tooFew = count < 3 || (!rate && !follow && count < 5);
    // Without a single drawable name the draw below would never end; the fallback is always playable.
    const bool noneDrawable =
        std::none_of(UnlockedCharacters.begin(), UnlockedCharacters.end(),
                     [&](const std::string& name) { return CanBeDrawn(name, current, rate, follow); });
    if (tooFew || noneDrawable) {
        if (setCharacter) setSelectedCharacter(kFallbackCharacter);
        return kFallbackCharacter;
    }

    std::string drawn;
    do {
        drawn = UnlockedCharacters[static_cast<std::size_t>(Random::Range(0, count))];
    } while (!CanBeDrawn(drawn, current, rate, follow));

    // Only the match's own draw names the character being played; a draw for another purpose (a
    // character mission's name) must not change whom the match is credited to.
    if (setCharacter) {
        randomUnlocked = drawn;
        setSelectedCharacter(drawn);
    }
    return drawn;
}

bool Characters::isCharacterUnlocked(const std::string& name) const {
    return Contains(UnlockedCharacters, name);
}

bool Characters::shapeCharacterUnlocked(Shape shape) const {
    return std::any_of(UnlockedCharacters.begin(), UnlockedCharacters.end(), [&](const std::string& name) {
        const Skin* skin = FindOrNull(name);
        return skin && skin->shape == shape;
    });
}

std::vector<int> Characters::getListCharacters(int n) {
    transitionCharactersIndex.clear();
    const int size = static_cast<int>(CharactersArray.size());
    if (size == 0 || n <= 0) return transitionCharactersIndex;
    const bool rate = Prefs::GetInt("Rate") == 1;
    const bool follow = Prefs::GetInt("Follow") == 1;
    CheckArray();

    for (int attempt = 0; attempt < kListAttempts && static_cast<int>(transitionCharactersIndex.size()) < n;
         ++attempt) {
        const int index = Random::Range(0, size);
        if (std::find(transitionCharactersIndex.begin(), transitionCharactersIndex.end(), index) !=
            transitionCharactersIndex.end())
            continue;
        // CharactersInOrder[index] names CharactersArray[index]: the load keeps them in step.
        const Skin& skin = CharactersArray[static_cast<std::size_t>(index)];
        const bool accepted = skin.shape != Shape::special || (skin.codeName == kRateCharacter && rate) ||
                              (skin.codeName == kFollowCharacter && (follow || skin.unlocked));
        if (accepted) transitionCharactersIndex.push_back(index);
    }
    return transitionCharactersIndex;
}

}  // namespace tw
