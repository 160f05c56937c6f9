/*
 * Checks that a Ref follows the life of its target: it can be used while the object or component
 * exists and reads as empty once the engine has really destroyed it. Refs are taken as locals and
 * as fields of a component that outlives the targets, then Destroy and Step are run in that order.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/SceneManager.h"
#include "Probe.h"
#include "support/TestWorld.h"

namespace tw::test {
namespace {

class Holder : public Component {
public:
    Ref<GameObject> object;
    Ref<Probe> probe;
    Ref<Component> asBase;
};

class Refs : public TestWorld {
protected:
    std::vector<std::string> log;
};

TEST_F(Refs, EveryRefReadsEmptyOnceTheTargetIsDestroyed) {
    Scene& scene = SceneManager::GetActiveScene();
    GameObject& doomed = scene.Create("Doomed");
    Probe& probe = doomed.AddComponent<Probe>(log, "P");
    GameObject& child = doomed.CreateChild("Child");
    Probe& childProbe = child.AddComponent<Probe>(log, "C");
    Holder& holder = scene.Create("Holder").AddComponent<Holder>();
    holder.object = doomed;
    holder.probe = probe;
    holder.asBase = Ref<Probe>(childProbe);  // converted to the base type

    Ref<GameObject> objectRef = doomed;
    Ref<Probe> probeRef = probe.ref<Probe>();
    Ref<GameObject> childRef = child;
    Ref<Probe> childProbeRef = childProbe;
    Step();

    // Destroy only marks the object; the Step that follows ends the frame and frees it along with
    // its child and their components.
    Destroy(doomed);
    EXPECT_TRUE(objectRef && probeRef && childRef && childProbeRef);  // until the end of the frame
    Step();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(probeRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(childProbeRef);
    EXPECT_FALSE(holder.object);
    EXPECT_FALSE(holder.probe);
    EXPECT_FALSE(holder.asBase);
    EXPECT_EQ(objectRef.get(), nullptr);
    // Casting a ref whose target is gone gives another empty ref, so no dead object is touched.
    EXPECT_EQ(holder.asBase.As<Probe>().get(), nullptr);
}

TEST_F(Refs, ComparesByTargetAndCastsDown) {
    GameObject& object = SceneManager::GetActiveScene().Create("A");
    Probe& probe = object.AddComponent<Probe>(log, "P");
    Ref<Component> base = probe.ref<Probe>();
    EXPECT_TRUE(base == &probe);
    EXPECT_EQ(base.As<Probe>().get(), &probe);
    // The cast checks the real type of the target: a Probe is no Holder, so the result is empty.
    EXPECT_FALSE(base.As<Holder>());
    EXPECT_TRUE(Ref<Probe>() == Ref<Probe>(nullptr));
}

TEST_F(Refs, UsingAnEmptyRefIsAnAssertionNotACrash) {
    Ref<GameObject> empty;
    // EXPECT_DEATH runs the statement in a child process and matches its error output, so the test
    // program itself goes on.
    EXPECT_DEATH(empty->name(), "Ref used after its target was destroyed");
}

}  // namespace
}  // namespace tw::test
