/*
 * Generates the full list of mission templates from base-and-step settings and per-language text
 * pieces. BuildTemplates sets the working fields in nested loops and calls Write for each
 * combination; Write computes mTarget before Describe reads it, then fills in the name, texts,
 * reward and conditions. Since the calls pass state through members, one object must not build on
 * two threads at once, and the loop order fixes which ID each template gets.
 */
#include "progression/MissionCreator.h"

#include <algorithm>

#include "content/GameData.h"
#include "engine/Assert.h"
#include "progression/MissionData.h"

namespace tw {

// Each level adds one step to the base: cumulative step missions ask for 600, 800 and 1000 at
// levels 0 to 2, one-run ones for 100, 200 and 300. Jumps and crouch share one set of numbers.
int MissionCreator::Target(MissionType action, bool oneRun, int level) const {
    if (action == MissionType::steps)
        return oneRun ? stepsBaseOR + level * stepsStepORGoal : stepsBase + level * stepsStepGoal;
    return oneRun ? jumpCrouchBaseOR + level * jumpCrouchStepORGoal
                  : jumpCrouchBase + level * jumpCrouchStepGoal;
}

int MissionCreator::Reward(bool oneRun, int level) const {
    return oneRun ? rewardOneRunBase + level * rewardOneRunStep : rewardNormalBase + level * rewardNormalStep;
}

std::vector<const std::vector<std::string>*> MissionCreator::LanguagePieces() const {
    return {&englishP, &spanishP, &portugueseP, &frenchP, &germanP, &italianP};
}

const std::string& MissionCreator::Piece(const std::vector<std::string>& pieces,
                                         const std::string& kind) const {
    // The position of a kind in missionStructureType is its index in each language list, so adding
    // or moving a kind means changing all six lists alike.
    const auto it = std::find(missionStructureType.begin(), missionStructureType.end(), kind);
    TW_ASSERT(it != missionStructureType.end(), "MissionCreator: a piece kind missionStructureType lacks");
    const auto index = static_cast<std::size_t>(it - missionStructureType.begin());
    TW_ASSERT(index < pieces.size(), "MissionCreator: a language list is shorter than missionStructureType");
    return pieces[index];
}

std::string MissionCreator::Describe(const std::vector<std::string>& pieces, bool oneRun) const {
    std::string text = Piece(pieces, std::string(MissionData::TypeName(mType1)));
    const std::size_t at = text.find("{n}");
    TW_ASSERT(at != std::string::npos, "MissionCreator: an action piece without {n}");
    text.replace(at, 3, std::to_string(mTarget));
    if (oneRun) text += Piece(pieces, "oneRun");
    if (mType2 == MissionType::shape) text += Piece(pieces, std::string(GameData::ShapeName(mShape)));
    // The character piece goes last because the drawn name is later written after its colon, and
    // anything following the colon would be cut off.
    if (mType2 == MissionType::character) text += Piece(pieces, "character");
    return text;
}

Mission MissionCreator::Write(bool oneRun, int rewardLevel) {
    mTarget = Target(mType1, oneRun, goal);
    Mission m;
    m.ID = ID++;
    m.name = MissionData::TypeName(mType1);
    if (oneRun) m.name.append("_OR");
    m.name.append("_");
    if (mType2 == MissionType::shape)
        m.name.append(GameData::ShapeName(mShape));
    else if (mType2 == MissionType::character)
        m.name.append("character");
    else
        m.name.append(std::to_string(goal));
    for (const std::vector<std::string>* pieces : LanguagePieces())
        m.Descriptions.push_back(Describe(*pieces, oneRun));
    m.reward = Reward(oneRun, rewardLevel);
    m.oneRun = oneRun;
    condition counted;
    counted.type = mType1;
    counted.target = mTarget;
    m.cond.push_back(counted);
    if (mType2 == MissionType::shape || mType2 == MissionType::character) {
        condition restriction;
        restriction.type = mType2;
        restriction.shape = mType2 == MissionType::shape ? mShape : Shape::any;
        m.cond.push_back(restriction);
    }
    return m;
}

std::vector<Mission> MissionCreator::BuildTemplates() {
    constexpr MissionType kActions[] = {MissionType::steps, MissionType::jumps, MissionType::crouch};
    constexpr Shape kPlainShapes[] = {Shape::circle, Shape::triangle, Shape::square};
    std::vector<Mission> missions;
    // Restarting here makes a second call give the same IDs: 0 to 17 unrestricted, 18 to 26 by
    // shape, 27 to 32 by character.
    ID = 0;

    mType2 = MissionType::steps;
    mShape = Shape::any;
    for (MissionType action : kActions)
        for (bool oneRun : {false, true})
            for (goal = 0; goal < kGoalLevels; ++goal) {
                mType1 = action;
                missions.push_back(Write(oneRun, goal));
            }

    // The loop above leaves goal at 3. Restricted templates use the first target but pay for level
    // 1, so a shape mission for 600 steps pays 190.
    goal = 0;
    mType2 = MissionType::shape;
    for (Shape shape : kPlainShapes)
        for (MissionType action : kActions) {
            mType1 = action;
            mShape = shape;
            missions.push_back(Write(false, goal + 1));
        }

    mType2 = MissionType::character;
    mShape = Shape::any;
    for (MissionType action : kActions)
        for (bool oneRun : {false, true}) {
            mType1 = action;
            missions.push_back(Write(oneRun, goal + 1));
        }
    return missions;
}

}  // namespace tw
