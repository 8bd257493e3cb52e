// Collisions: candidates by type and depth, summed counts per type, and handlers that delete sprites.
#include "KernelSession.h"
#include "kernel/Mivor.h"
#include "kernel/Sprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kerneltest {
namespace {

// Every live Probe, so that a handler called on a deleted one is caught.
std::set<const void*> g_live;

class Probe : public LuSprite {
public:
    Probe(const char* type, int z, int x, int y, int size) : LuSprite(0, true) {
        g_live.insert(this);
        EXPECT_TRUE(Init(static_cast<unsigned>(size), static_cast<unsigned>(size)));
        Surface().Fill(Rgb(248, 0, 0), Rgb(248, 0, 0));
        SetZPos(z);
        SetScreenPos(x, y);
        SetType(type);
    }
    ~Probe() override { g_live.erase(this); }

    void OnCollision(const LuString& type, COLLISION_INFO* info) override {
        if (!g_live.count(this)) ++calledWhileDead;
        typeCalls.push_back(type);
        counts.push_back(info->counts);
        if (deleteSelf) {
            delete this;
            return;
        }
        if (victim) {
            delete victim;
            victim = nullptr;
        }
    }
    void OnCollision(LuSprite* other) override {
        if (!g_live.count(this)) ++calledWhileDead;
        others.push_back(other);
    }

    std::vector<LuString> typeCalls;
    std::vector<ISECT_INFO> counts;
    std::vector<LuSprite*> others;
    bool deleteSelf = false;
    Probe* victim = nullptr;
    static int calledWhileDead;
};
int Probe::calledWhileDead = 0;

class CollisionTest : public KernelSession {
protected:
    void SetUp() override {
        KernelSession::SetUp();
        Probe::calledWhileDead = 0;
    }
    void TearDown() override {
        EXPECT_EQ(Probe::calledWhileDead, 0) << "a handler ran on a deleted sprite";
        KernelSession::TearDown();
    }
};

TEST_F(CollisionTest, CandidatesOfOneTypeGiveOneCallWithSummedCounts) {
    LuSprite::RegisterCollision("Ship", "rock");
    Probe ship("ship", 10, 100, 100, 10);
    Probe first("ROCK", 10, 100, 100, 4);   // ship's upper left: 16 pixels
    Probe second("rock", 10, 106, 106, 4);  // ship's lower right: 16 pixels
    Probe deeper("rock", 11, 103, 103, 4);  // another depth: never a candidate
    MIVOR::SpriteFlip();

    ASSERT_EQ(ship.typeCalls.size(), 1u);
    EXPECT_EQ(ship.typeCalls[0], "ROCK") << "the type of the first candidate hit";
    EXPECT_EQ(ship.counts[0].upperLeft, 16);
    EXPECT_EQ(ship.counts[0].lowerRight, 16);
    EXPECT_EQ(ship.counts[0].upperRight, 0);
    EXPECT_EQ(ship.counts[0].lowerLeft, 0);
    EXPECT_EQ(ship.others, std::vector<LuSprite*>{&first}) << "only the first sprite of the type";
    EXPECT_TRUE(first.typeCalls.empty()) << "rock -> ship was never registered";
    EXPECT_TRUE(deeper.typeCalls.empty());

    // Moved apart, nothing collides; a hidden ship is not tested.
    second.SetScreenPos(300, 300);
    first.SetScreenPos(300, 300);
    MIVOR::SpriteFlip();
    EXPECT_EQ(ship.typeCalls.size(), 1u);
    first.SetScreenPos(100, 100);
    ship.Hide();
    MIVOR::SpriteFlip();
    EXPECT_EQ(ship.typeCalls.size(), 1u);
}

TEST_F(CollisionTest, CandidatesFollowTypeChangesAndRemoval) {
    LuSprite::RegisterCollision("ship", "rock");
    Probe ship("ship", 10, 100, 100, 10);
    auto rock = std::make_unique<Probe>("stone", 10, 100, 100, 4);
    MIVOR::SpriteFlip();
    EXPECT_TRUE(ship.typeCalls.empty());
    rock->SetType("rock");
    MIVOR::SpriteFlip();
    EXPECT_EQ(ship.typeCalls.size(), 1u);
    rock.reset();
    MIVOR::SpriteFlip();
    EXPECT_EQ(ship.typeCalls.size(), 1u) << "a destroyed candidate is dropped";
}

TEST_F(CollisionTest, HandlersMayDeleteSprites) {
    LuSprite::RegisterCollision("ship", "rock");
    LuSprite::RegisterCollision("rock", "ship");

    // The sprite deletes itself in its type-wise handler: none of its further handlers run, and the
    // rock it hit is not handed a pointer to it.
    auto* self = new Probe("ship", 10, 100, 100, 10);
    self->deleteSelf = true;
    Probe rock("rock", 10, 100, 100, 4);
    MIVOR::SpriteFlip();
    EXPECT_EQ(g_live.count(self), 0u);
    EXPECT_EQ(rock.typeCalls.size(), 1u) << "the rock's handlers still ran";
    EXPECT_TRUE(rock.others.empty());
    MIVOR::SpriteFlip();
    EXPECT_EQ(rock.typeCalls.size(), 1u);

    // A handler deletes a sprite whose own handlers are still due (the ship is tested first).
    Probe ship("ship", 20, 300, 300, 10);
    auto* doomed = new Probe("rock", 20, 300, 300, 4);
    ship.victim = doomed;
    MIVOR::SpriteFlip();
    EXPECT_EQ(g_live.count(doomed), 0u);
    EXPECT_EQ(ship.typeCalls.size(), 1u);
    EXPECT_EQ(ship.others.size(), 0u) << "the deleted rock is not handed over";
}

}  // namespace
}  // namespace kerneltest
