#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/Vector2.h"

namespace tw {

class Button;
class Image;
class Text;

/// The "Shop" scene's counter: every character still locked, each bought outright for coins. A press
/// on a price asks for a confirmation (or says how many coins are missing); a purchase unlocks the
/// character exactly as a new sticker from a pack does and stores the coins and the unlock in one save.
/// The back button and the back key close the question first, then return to the main menu.
class CharacterShop : public Component {
public:
    /// One character on sale: its tile, its price button (face and caption) and its sticker.
    struct Item {
        std::string codeName;
        Ref<GameObject> tile;
        Ref<Button> priceButton;
        Ref<Image> priceFace;
        Ref<Text> priceText;
        Ref<Image> sticker;
        /// Shown in place of the price once the character is owned.
        Ref<Text> ownedNote;
    };

    /// Coins for one character.
    int32_t price = 500;
    std::vector<Item> items;
    std::shared_ptr<const Sprite> priceFaceReady, priceFaceGrey;
    /// The price's colour on each face: the grey one is too light for white figures.
    Color priceInkReady = Color::white(), priceInkGrey = Color::white();
    Color silhouette = Color(0.1f, 0.08f, 0.2f, 1.0f);

    // The question panel: its message and the buttons of each kind of question.
    Ref<GameObject> panel;
    Ref<Text> panelText;
    Ref<Button> yesButton, noButton, okButton, playButton;
    /// Where the OK button sits on the card: beside Play after a purchase, in the middle when alone.
    Vector2 okBesidePlay, okAlone;
    /// Shown when nothing is left to buy.
    Ref<GameObject> soldOutNote;
    /// The reveal over the card after a purchase, as a pack's: the bought character's sticker in its
    /// light, popped in (scene data; the sticker's image is the one that takes the character's picture).
    Ref<GameObject> reveal;
    Ref<Image> revealSticker;

    void Start() override;
    void Update() override;

    /// A press on the price of `codeName`: the confirmation, or how many coins are missing.
    void Press(const std::string& codeName);
    /// Yes to the confirmation: buys the character asked about.
    void Confirm();
    /// Buys `codeName` now: false (and nothing changes) when it is already owned or the coins do not reach.
    bool Buy(const std::string& codeName);
    /// Plays a match with the character just bought.
    void PlayBought();
    void ClosePanel();
    /// The back button and the back key: the open question first, then the way to the main menu.
    void Back();

    bool PanelOpen() const;
    /// The character the panel is about (empty when it is closed).
    const std::string& Asked() const { return m_asked; }
    /// Greys the prices the coins do not reach and marks the characters owned.
    void Refresh();

    /// "{name}", "{price}" and "{missing}" filled in.
    static std::string Fill(std::string pattern, const std::string& name, int32_t price, int32_t missing);

private:
    /// Pops the reveal in for `codeName`, or hides it for an empty name.
    void ShowReveal(const std::string& codeName);
    enum class Question { confirm, missing, bought };
    void Ask(Question question, const std::string& codeName);
    static std::string DisplayName(const std::string& codeName);
    Item* Find(const std::string& codeName);

    std::string m_asked;
    bool m_leaving = false;
};

}  // namespace tw
