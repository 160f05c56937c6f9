#pragma once
#include <string>
#include <vector>

#include "progression/Mission.h"

namespace tw {

/// The authoring settings of the mission templates, and the generator that turns them into the
/// template list written to assets/data/missions.json (MissionDataTest checks that the shipped file is
/// exactly what the generator makes from these defaults, and writes the fresh file when it is not).
///
/// Set of templates: every counted action (steps, jumps, crouch), cumulative and one-run, at three goal
/// levels; then each action restricted to each plain shape (cumulative, first goal); then each action
/// restricted to a character drawn at assignment (cumulative and one-run, first goal). A restricted
/// template pays one reward step more than its goal level, since fewer matches count for it.
struct MissionCreator {
    std::string folderName = "DefinitiveMissions";

    // Targets: base + goal x step; "OR" is the one-run counterpart.
    int stepsBase = 600;
    int stepsBaseOR = 100;
    int stepsStepGoal = 200;
    int stepsStepORGoal = 100;
    int jumpCrouchBase = 50;
    int jumpCrouchBaseOR = 20;
    int jumpCrouchStepGoal = 25;
    int jumpCrouchStepORGoal = 20;
    // Rewards: base + level x step.
    int rewardNormalBase = 150;
    int rewardNormalStep = 40;
    int rewardOneRunBase = 150;
    int rewardOneRunStep = 40;

    /// The pieces a description is put together from; each language list below is parallel to it. The
    /// action pieces hold "{n}" for the target; only the character piece holds a colon.
    std::vector<std::string> missionStructureType{"steps",  "jumps",    "crouch", "oneRun",
                                                  "circle", "triangle", "square", "character"};
    std::vector<std::string> englishP{"Climb {n} steps",          "Jump {n} times",
                                      "Duck {n} times",           " in a single run",
                                      " with a round character",  " with a triangular character",
                                      " with a square character", " playing as:"};
    std::vector<std::string> spanishP{"Sube {n} escalones",         "Salta {n} veces",
                                      "Agáchate {n} veces",         " en una sola partida",
                                      " con un personaje redondo",  " con un personaje triangular",
                                      " con un personaje cuadrado", " jugando con:"};
    std::vector<std::string> portugueseP{"Suba {n} degraus",
                                         "Pule {n} vezes",
                                         "Abaixe-se {n} vezes",
                                         " em uma única partida",
                                         " com um personagem redondo",
                                         " com um personagem triangular",
                                         " com um personagem quadrado",
                                         " jogando com:"};
    std::vector<std::string> frenchP{"Grimpe {n} marches",        "Saute {n} fois",
                                     "Baisse-toi {n} fois",       " en une seule partie",
                                     " avec un personnage rond",  " avec un personnage triangulaire",
                                     " avec un personnage carré", " avec le personnage :"};
    std::vector<std::string> germanP{"Erklimme {n} Stufen",
                                     "Springe {n}-mal",
                                     "Ducke dich {n}-mal",
                                     " in einer einzigen Runde",
                                     " mit einer runden Figur",
                                     " mit einer dreieckigen Figur",
                                     " mit einer quadratischen Figur",
                                     " mit dieser Figur:"};
    std::vector<std::string> italianP{"Sali {n} gradini",
                                      "Salta {n} volte",
                                      "Abbassati {n} volte",
                                      " in una sola partita",
                                      " con un personaggio rotondo",
                                      " con un personaggio triangolare",
                                      " con un personaggio quadrato",
                                      " giocando con:"};

    // Working fields: the template being written.
    int ID = 0;
    MissionType mType1 = MissionType::steps;
    /// The restriction; `steps` when there is none.
    MissionType mType2 = MissionType::steps;
    int mTarget = 0;
    Shape mShape = Shape::any;
    int goal = 0;

    /// Goal levels of the unrestricted templates.
    static constexpr int kGoalLevels = 3;

    /// Every template, IDs from 0 in order.
    std::vector<Mission> BuildTemplates();

    int Target(MissionType action, bool oneRun, int level) const;
    int Reward(bool oneRun, int level) const;
    /// The six description pieces lists in language-index order.
    std::vector<const std::vector<std::string>*> LanguagePieces() const;

private:
    /// Writes the template of the working fields with the next ID.
    Mission Write(bool oneRun, int rewardLevel);
    std::string Describe(const std::vector<std::string>& pieces, bool oneRun) const;
    const std::string& Piece(const std::vector<std::string>& pieces, const std::string& kind) const;
};

}  // namespace tw
