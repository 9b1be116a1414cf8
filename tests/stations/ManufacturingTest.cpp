/*
 * Steps a simulated scene frame by frame and checks how a manufacturing machine and a product
 * creator move products between trays. Machine() builds an inactive machine with filled inputs, an
 * empty output and an animation that counts its triggers, then activates it. The tests let time
 * pass with RunFor, RunUntil or Frame and read the tray counts, the trigger counts and the pool.
 * Machine() also stores the newest output tray and animation in the fixture, so a test that builds
 * several machines must finish with one before it builds the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "StationsFixture.h"
#include "foundation/PoolObjects.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "stations/ManufacturingMachine.h"
#include "stations/ManufacturingMachineAnimationController.h"
#include "stations/ProductCreator.h"

using namespace Engine;

namespace {

// Counts the triggers and then passes each on to the base class, so the real animation calls still
// run while a test counts them.
class CountingAnimation : public ManufacturingMachineAnimationController {
public:
    int starts = 0;
    int stops = 0;
    void StartManufacturing() override {
        ++starts;
        ManufacturingMachineAnimationController::StartManufacturing();
    }
    void StopManufacturing() override {
        ++stops;
        ManufacturingMachineAnimationController::StopManufacturing();
    }
};

class MachineTest : public TestSupport::StationsTest {
protected:
    // A machine turning the given inputs (apples) into bread, with an output of `outputSlots`.
    ManufacturingMachine* Machine(const std::vector<int>& inputCounts, int outputSlots, float time = 1.0f) {
        // The machine stays inactive until SetActive(true) at the end, so its points, trays,
        // animation and cycle time are all set before it begins to run.
        auto* go = GameObject::Create("Machine", nullptr, false);
        auto* m = go->AddComponent<ManufacturingMachine>();
        auto* mouth = GameObject::Create("Mouth", go->transform());
        mouth->transform()->SetLocalPosition({0, 2, 0});
        auto* out = GameObject::Create("Out", go->transform());
        out->transform()->SetLocalPosition({1, 1, 0});
        m->inputPosition = mouth->transform();
        m->outputPosition = out->transform();
        float x = -3;
        for (int count : inputCounts) {
            m->inputContainers.emplace_back(Tray(*apple, 6, count, {x, 0, 0}));
            x -= 3;
        }
        output = Tray(*bread, outputSlots, 0, {3, 0, 0});
        m->outputContainer = output;
        auto* body = GameObject::Create("Body", go->transform());
        body->AddComponent<Animator>();
        animation = body->AddComponent<CountingAnimation>();
        m->animationController = animation;
        m->timeManufacture = time;
        go->SetActive(true);
        return m;
    }
    FixedPositionProductContainer* output = nullptr;
    CountingAnimation* animation = nullptr;
};

TEST_F(MachineTest, RunsWhileEveryInputHoldsAProductAndTheOutputHasRoom) {
    struct Case {
        const char* name;
        std::vector<int> inputs;
        int outputSlots;
        int delivered;
        std::vector<int> left;
    };
    const Case cases[] = {
        {"one input of 3, output of 2: waits with one left", {3}, 2, 2, {1}},
        {"two inputs, one empty: never starts", {4, 0}, 5, 0, {4, 0}},
        {"two inputs: the smaller runs out first", {2, 3}, 5, 2, {0, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ManufacturingMachine* m = Machine(k.inputs, k.outputSlots);
        // Six seconds hold more 1 s cycles than a case can run, so the machine has come to rest
        // when the counts are read.
        RunFor(6.0f);
        EXPECT_EQ(output->ProductCount(), k.delivered);
        for (size_t i = 0; i < k.left.size(); ++i)
            EXPECT_EQ(m->inputContainers[i]->ProductCount(), k.left[i]);
        EXPECT_FALSE(m->isManufacturing);
        EXPECT_EQ(animation->stops, k.delivered) << "one stop trigger per cycle";
        // With inputs {2, 3} two cycles run and each sends one material from both trays, which
        // makes 2 x 2 = 4 start triggers.
        EXPECT_EQ(animation->starts, k.delivered * static_cast<int>(k.inputs.size()))
            << "one start trigger per landing material";
        Object::Destroy(m->gameObject());
        // The trays are destroyed on their own, and m is still read here after Destroy on its
        // object, so this must come before the Frame() below.
        for (auto& in : m->inputContainers) Object::Destroy(in->gameObject());
        Object::Destroy(output->gameObject());
        Frame();
    }
}

TEST_F(MachineTest, AWaitingMachineResumesWhenAProductIsTakenFromTheOutput) {
    ManufacturingMachine* m = Machine({3}, 2);
    RunFor(4.0f);
    ASSERT_EQ(output->ProductCount(), 2);
    ASSERT_EQ(m->inputContainers[0]->ProductCount(), 1);
    Product* taken = output->PopLastObject();
    ASSERT_NE(taken, nullptr);
    // One frame is enough for the machine to see the free slot and take the last apple, so the
    // input is empty before the cycle ends.
    Frame();
    EXPECT_TRUE(m->isManufacturing) << "the room is there again";
    EXPECT_EQ(m->inputContainers[0]->ProductCount(), 0);
    RunFor(1.1f);
    EXPECT_EQ(output->ProductCount(), 2);
}

TEST_F(MachineTest, ACycleCountsFromItsStartAndThenTheMaterialsShrinkBackToThePool) {
    ManufacturingMachine* m = Machine({1, 1}, 4, 1.0f);
    Frame();
    ASSERT_TRUE(m->isManufacturing);
    float started = Time::time();
    EXPECT_EQ(m->MaterialCount(), 2);
    EXPECT_EQ(animation->starts, 0) << "the start trigger waits for the landing";
    RunFor(0.32f);
    EXPECT_EQ(animation->starts, 2);
    Product* material = m->inputContainers[0]->At(0);
    EXPECT_EQ(material, nullptr) << "taken out of the input";

    float finished = RunUntil([&] { return output->ProductCount() == 1; }, 2.0f);
    ASSERT_GT(finished, 0);
    // Finished on the first frame the remaining time went below zero.
    EXPECT_NEAR(finished - started, 1.0f, 1.5f / 60.0f);
    EXPECT_EQ(animation->stops, 1);
    EXPECT_EQ(m->MaterialCount(), 0);
    // Counted when the product appears, before the materials have shrunk away, so the later count
    // is exactly two higher.
    size_t parked = pool->QueuedCount(apple->templateName);
    RunFor(0.55f);
    EXPECT_EQ(pool->QueuedCount(apple->templateName), parked + 2) << "both materials went back";
    // The finished product started at the output point and jumped into the tray's first slot.
    EXPECT_LT(Vector3::Distance(output->At(0)->transform()->position(), output->productSlots[0]->position()),
              1e-3f);
}

TEST_F(MachineTest, LevelsComeFromTheAuthoredListsAndALevelPastThemUsesTheLast) {
    ManufacturingMachine* m = Machine({0}, 6);
    m->manuTimes = {4, 3, 2, 1};
    m->capacities = {2, 3, 5};
    struct Case {
        int level;
        float time;
        int capacity;
    };
    // Level 2 reads 2 s and 5 slots, both within the lists. Level 3 still has a time of its own, 1
    // s, but is past the three capacities and uses 5. Level 7 is past both lists.
    for (const Case& k : {Case{0, 4, 2}, Case{2, 2, 5}, Case{3, 1, 5}, Case{7, 1, 5}}) {
        SCOPED_TRACE(k.level);
        m->SetManuSpeedLevel(k.level);
        m->SetCapacityLevel(k.level);
        EXPECT_EQ(m->timeManufacture, k.time);
        EXPECT_EQ(static_cast<FixedPositionProductContainer*>(m->inputContainers[0].Get())->MaxSlotCount(),
                  k.capacity);
        EXPECT_EQ(output->MaxSlotCount(), k.capacity);
    }
}

TEST_F(MachineTest, ASpeedChangeDuringACycleAppliesFromTheNextCycle) {
    ManufacturingMachine* m = Machine({2}, 6, 2.0f);
    m->manuTimes = {2.0f, 0.5f};
    Frame();
    ASSERT_TRUE(m->isManufacturing);
    float started = Time::time();
    RunFor(0.5f);
    m->SetManuSpeedLevel(1);
    // The field changes at once, while the running cycle goes on with the 2 s it started with.
    EXPECT_EQ(m->timeManufacture, 0.5f);
    float first = RunUntil([&] { return output->ProductCount() == 1; }, 3.0f);
    EXPECT_NEAR(first - started, 2.0f, 1.5f / 60.0f) << "the running cycle kept its time";
    Frame();
    ASSERT_TRUE(m->isManufacturing);
    float second = RunUntil([&] { return output->ProductCount() == 2; }, 3.0f);
    // The next cycle starts one frame after the first ends, which adds 1/60 s to its 0.5 s.
    EXPECT_NEAR(second - first, 0.5f + 1.0f / 60.0f, 1.5f / 60.0f);
}

class CreatorTest : public TestSupport::StationsTest {};

TEST_F(CreatorTest, AFullContainerLetsIntervalsPassAndTheNextProductComesAtTheNextMark) {
    auto* tray = Tray(*apple, 1);
    auto* go = GameObject::Create("Creator", nullptr, false);
    auto* creator = go->AddComponent<ProductCreator>();
    creator->delaySpawnTime = 2.0f;
    creator->container = tray;
    go->SetActive(true);
    // The first frame starts the creator, so the clock is read after it and the marks fall 2, 4
    // and 6 s later.
    Frame();
    float clockStart = Time::time();
    float first = RunUntil([&] { return tray->ProductCount() == 1; }, 3.0f);
    EXPECT_NEAR(first - clockStart, 2.0f, 1.5f / 60.0f);
    // Full through the mark at 4 s; taken out at 5 s, the next comes at the 6 s mark.
    RunFor(5.0f - (Time::time() - clockStart));
    ASSERT_EQ(tray->ProductCount(), 1);
    tray->PopLastObject()->Recyle();
    RunFor(0.5f);
    EXPECT_EQ(tray->ProductCount(), 0) << "not at once";
    float next = RunUntil([&] { return tray->ProductCount() == 1; }, 2.0f);
    // A wait that began again at the removal would end at 7 s, far outside the 2.5 frames allowed.
    EXPECT_NEAR(next - clockStart, 6.0f, 2.5f / 60.0f);
}

}  // namespace
