#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "progression/Skin.h"
#include "save/OrderedMap.h"

namespace tw {

class ProgressManager;

/// The character roster: every character's record, which ones are unlocked, which one is selected,
/// and the random-character mode that plays each match with another unlocked character. One
/// long-lived instance, built after the progress has loaded (its lists are taken from the record).
class Characters : public Component {
public:
    static constexpr const char* kFallbackCharacter = "Kuby_Kuby";
    static constexpr const char* kRandomCharacter = "Random_Randy";
    static constexpr const char* kFollowCharacter = "Blue_Bird";
    static constexpr const char* kRateCharacter = "Star_Stella";
    /// Attempts of the scene-transition wall before it settles for a shorter list.
    static constexpr int kListAttempts = 100000;

    static Ref<Characters> instance;

    // Scene data, set before the object wakes.
    Skin initialCharacter;
    /// Every character in album order. Its size must not change once the roster has loaded: the
    /// database and the selection point into it.
    std::vector<Skin> CharactersArray;

    /// Code name of the last draw that selected the played character; empty until the first of this run.
    std::string randomUnlocked;
    /// Every character by code name, in array order; empty until the load.
    OrderedMap<std::string, Skin*> CharactersDatabase;
    std::vector<std::string> CharactersInOrder;
    /// Unlocked code names: those of the record in array order, then later unlocks in order.
    std::vector<std::string> UnlockedCharacters;
    std::vector<std::string> LockedCharacters;
    /// The last list of the scene-transition wall.
    std::vector<int> transitionCharactersIndex;
    std::string selectedCharacterName;
    /// The selected record, in CharactersArray; null until the roster has loaded.
    Skin* selectedCharacter = nullptr;

    void Awake() override;

    /// Unlocks a locked character and saves; false when that save failed (the unlock stays in memory:
    /// see Remember). An unlocked one is left alone (nothing is saved, true).
    bool UnlockCharacter(const std::string& name);
    /// Unlocks without asking whether it already is.
    void ForceUnlockCharacter(const std::string& name);
    /// Which characters are unlocked, in the roster and in the record: taken before a change that must
    /// be undone when it cannot be saved (a purchase), and put back by Restore.
    struct Unlocks {
        std::vector<std::string> unlocked, locked, recorded;
    };
    Unlocks Remember() const;
    void Restore(const Unlocks& unlocks);
    /// Unlocks, in album order, every locked character of the collection.
    void UnlockCollection(Collection collection);

    /// Selects the character and stores the choice in the record (saves).
    void setSelectedCharacter(const std::string& characterName);
    /// The character being played: the selected one, or in random-character mode the last draw.
    const Skin& getSelectedCharacter() const;
    /// Outside random-character mode the selected code name; in it, the display name of
    /// getSelectedCharacter().
    std::string getSelectedCharacterName() const;
    /// A code name drawn from the unlocked characters; with `setCharacter` it is also selected (saves).
    std::string RandomUnlockedCharacter(bool setCharacter);

    bool isLoadedCharacters() const { return !CharactersDatabase.empty(); }
    bool isCharacterUnlocked(const std::string& name) const;
    bool shapeCharacterUnlocked(Shape shape) const;
    /// Up to `n` distinct indexes into CharactersArray for the scene-transition wall.
    std::vector<int> getListCharacters(int n);

private:
    void LoadCharacters();
    bool SaveUnlockedCharacter(const std::string& name);
    bool Unlock(Skin& skin);
    /// The record of a code name; a name the roster does not have is a mistake of the caller.
    Skin& Find(const std::string& name, const char* caller) const;
    Skin* FindOrNull(const std::string& name) const;
    void CheckArray() const;
    bool CanBeDrawn(const std::string& name, const std::string& current, bool rate, bool follow) const;
    static ProgressManager& progressManager();

    /// CharactersArray as the load saw it, to catch a resize that would leave the pointers dangling.
    const Skin* m_loadedArray = nullptr;
    std::size_t m_loadedSize = 0;
};

}  // namespace tw
