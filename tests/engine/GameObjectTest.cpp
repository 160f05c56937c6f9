/*
 * Covers the object tree: waking and activity, lookup by name, tag or type, reparenting, prefab
 * copies and the persistent scene. Objects are made in the active scene, and probes log their
 * callbacks, so a test can tell both what the tree looks like and which callbacks a change set
 * off. Many of these callbacks run inside the call that causes them, before any frame is stepped.
 * Frames are stepped only where Start, Update or deferred destruction matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/SceneManager.h"
#include "Probe.h"
#include "support/TestWorld.h"

namespace tw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A silent component for the search tests: it can be found by type and writes nothing to the log.
class Marker : public Component {
public:
    int value = 0;
};

class Objects : public TestWorld {
protected:
    Scene& scene() { return SceneManager::GetActiveScene(); }
    std::vector<std::string> log;
};

TEST_F(Objects, AwakeRunsAtOnceOnlyOnActiveObjects) {
    GameObject& active = scene().Create("Active");
    active.AddComponent<Probe>(log, "A");
    EXPECT_THAT(log, ElementsAre("A.Awake", "A.OnEnable"));
    // Keeps this probe out of the log for the rest of the test, as the frames stepped below would
    // otherwise add its updates.
    active.SetActive(false);

    log.clear();
    GameObject& parent = scene().Create("Parent");
    parent.SetActive(false);
    GameObject& child = parent.CreateChild("Child");
    child.AddComponent<Probe>(log, "C");
    Step();
    EXPECT_THAT(log, IsEmpty());
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag stays true, and it is only the parent that holds it back. That is why
    // activating the parent alone is enough to wake it.
    EXPECT_TRUE(child.activeSelf());

    parent.SetActive(true);
    EXPECT_THAT(log, ElementsAre("C.Awake", "C.OnEnable"));
    Step();
    EXPECT_THAT(log, ElementsAre("C.Awake", "C.OnEnable", "C.Start", "C.Update", "C.OnAnimate", "C.LateUpdate"));

    log.clear();
    parent.SetActive(false);
    Step();
    parent.SetActive(true);
    // The frame stepped while the parent was off added nothing, so just the two transitions are
    // logged.
    EXPECT_THAT(log, ElementsAre("C.OnDisable", "C.OnEnable"));  // Awake and Start happen once
}

TEST_F(Objects, FindSeesOnlyActiveObjectsOfLoadedScenes) {
    GameObject& hidden = scene().Create("Player");
    hidden.SetActive(false);
    // This one is switched on itself but sits under an inactive parent. Find has to check the
    // whole chain of parents, not the object's own flag.
    GameObject& parent = scene().Create("Off");
    parent.CreateChild("Player");
    parent.SetActive(false);
    EXPECT_EQ(GameObject::Find("Player"), nullptr);

    GameObject& kept = scene().Create("Kept");
    GameObject& player = kept.CreateChild("Player");
    player.SetTag("Player");
    player.AddComponent<Marker>().value = 7;
    DontDestroyOnLoad(kept);
    EXPECT_EQ(GameObject::Find("Player"), &player);  // in the persistent scene
    EXPECT_EQ(GameObject::FindWithTag("Player"), &player);
    EXPECT_EQ(FindObjectOfType<Marker>()->value, 7);

    hidden.SetActive(true);
    // Two active objects now share the name, so the result depends on the order in which scenes
    // are searched.
    EXPECT_EQ(Find("Player"), &hidden);  // loaded scenes come before the persistent one
}

TEST_F(Objects, ComponentSearchesFollowTheHierarchy) {
    GameObject& root = scene().Create("Root");
    GameObject& a = root.CreateChild("A");
    GameObject& b = a.CreateChild("B");
    Marker& deep = b.AddComponent<Marker>();
    GameObject& off = root.CreateChild("Off");
    Marker& offMarker = off.AddComponent<Marker>();
    off.SetActive(false);

    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &deep);
    // Searches leave out inactive objects by default, and passing true brings in the marker under
    // Off as the second result.
    EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_EQ(off.GetComponentInChildren<Marker>(true), &offMarker);
    // The upward search starts at the object itself, so B finds its own marker.
    EXPECT_EQ(b.GetComponentInParent<Marker>(), &deep);
    EXPECT_EQ(root.FindChild("A/B"), &b);
    EXPECT_EQ(root.FindChild("A/Nope"), nullptr);
    EXPECT_EQ(root.GetChild(1).name(), "Off");
    off.SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0).name(), "Off");
    // Moving Off to the front pushes A from index 0 to 1.
    EXPECT_EQ(a.GetSiblingIndex(), 1);
}

TEST_F(Objects, SetParentMovesOwnershipAndActivity) {
    GameObject& off = scene().Create("Off");
    off.SetActive(false);
    GameObject& mover = scene().Create("Mover");
    mover.AddComponent<Probe>(log, "M");
    log.clear();

    mover.SetParent(&off);
    EXPECT_EQ(off.childCount(), 1);
    // A child no longer counts as a root, so the scene goes from two roots to one, and back to two
    // when the parent is cleared.
    EXPECT_EQ(scene().rootCount(), 1);
    // The mover's own flag is not touched. Its effective activity changes with its new parent, and
    // the callbacks run inside SetParent.
    EXPECT_THAT(log, ElementsAre("M.OnDisable"));
    mover.SetParent(nullptr);
    EXPECT_EQ(scene().rootCount(), 2);
    EXPECT_THAT(log, ElementsAre("M.OnDisable", "M.OnEnable"));
    // A cycle in the tree would have no root, so this ends the process with a message. The death
    // test runs the call in a child process, which leaves this one intact.
    EXPECT_DEATH(off.SetParent(&off), "own ancestor");
}

TEST_F(Objects, InstantiatePlacesAFreshCopyAndWakesIt) {
    int built = 0;
    Prefab coin("Moneda", [&] {
        ++built;
        auto root = GameObject::New("Moneda");
        root->transform().localPosition = {0.5f, 1.0f, 0.0f};
        root->CreateChild("Sprite").AddComponent<Probe>(log, "coin");
        return root;
    });
    GameObject& step = scene().Create("Step");
    step.transform().localPosition = {10.0f, 5.0f, 0.0f};

    GameObject& local = Instantiate(coin, &step);
    EXPECT_THAT(log, ElementsAre("coin.Awake", "coin.OnEnable"));
    EXPECT_EQ(local.parent(), &step);
    // The prefab's own position is read as local to the parent: (10, 5) + (0.5, 1) = (10.5, 6).
    EXPECT_EQ(local.transform().position(), Vector3(10.5f, 6.0f, 0.0f));

    // With true, the same values are kept as a world position and the parent's offset has no
    // effect.
    GameObject& world = Instantiate(coin, &step, true);
    EXPECT_EQ(world.transform().position(), Vector3(0.5f, 1.0f, 0.0f));

    GameObject& loose = Instantiate(coin, Vector3(3.0f, 4.0f, 0.0f), Vector3());
    EXPECT_EQ(loose.scene(), &scene());
    EXPECT_EQ(loose.transform().position(), Vector3(3.0f, 4.0f, 0.0f));
    // The builder runs once for each copy, so copies share no children.
    EXPECT_EQ(built, 3);
    EXPECT_NE(&local.GetChild(0), &world.GetChild(0));
}

TEST_F(Objects, DontDestroyOnLoadMovesTheWholeRoot) {
    GameObject& root = scene().Create("AudioManager");
    GameObject& child = root.CreateChild("Music");
    // Called on the child, yet the root moves: a child lives in its root's scene, so the tree
    // cannot be split between two scenes.
    DontDestroyOnLoad(child);
    EXPECT_EQ(root.scene(), &SceneManager::PersistentScene());
    EXPECT_EQ(child.scene(), &SceneManager::PersistentScene());
    EXPECT_EQ(scene().rootCount(), 0);
    EXPECT_TRUE(child.activeInHierarchy());
}

TEST_F(Objects, ChildMovedOutByItsDyingParentsOnDestroyIsDestroyedWithIt) {
    GameObject& parent = scene().Create("Parent");
    Probe& p = parent.AddComponent<Probe>(log, "P");
    GameObject& child = parent.CreateChild("Child");
    child.AddComponent<Probe>(log, "C");
    child.CreateChild("Grandchild").AddComponent<Probe>(log, "G");
    Ref<GameObject> childRef = child;
    // This runs when the parent's removal is already in progress. What is to be destroyed was
    // settled before it, so detaching the child cannot save it.
    p.onDestroy = [&child](Probe&) { child.SetParent(nullptr); };  // "detach the trail so it outlives us"
    Step();
    Destroy(parent);
    Step();
    EXPECT_FALSE(childRef);
    // A child that had escaped would show up here as a new root of the scene. The counts below
    // also make sure that no object is destroyed twice by way of both its old and new place.
    EXPECT_EQ(scene().rootCount(), 0);
    for (const char* entry : {"P.OnDestroy", "C.OnDestroy", "G.OnDestroy"})
        EXPECT_EQ(std::count(log.begin(), log.end(), entry), 1) << entry;
}

}  // namespace
}  // namespace tw::test
