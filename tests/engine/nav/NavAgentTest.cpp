#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "tests/support/EngineFixture.h"

namespace {
// A 20 x 20 floor (top at y = 0), a wall from x = -5 to 5 across z = 0, an island platform out
// of reach at x = 30, and an agent at (0, 0, -5).
constexpr const char* kLevel = R"({"objects": [
    {"id": "floor", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}, {"type": "NavMeshSurface"}]},
    {"id": "wall", "transform": {"position": [0, 1, 0]},
     "components": [{"type": "BoxCollider", "fields": {"size": [10, 2, 1]}}, {"type": "NavMeshObstacle"}]},
    {"id": "island", "transform": {"position": [30, 4.5, 0]},
     "components": [{"type": "BoxCollider", "fields": {"size": [6, 1, 6]}}, {"type": "NavMeshSurface"}]},
    {"id": "guard", "transform": {"position": [0, 0, -5]},
     "components": [{"type": "NavMeshAgent", "fields": {"speed": 4, "stoppingDistance": 0.5}}]}]})";

class Agents : public EngineTest {
protected:
    void SetUp() override {
        StartEngine();
        WriteAsset("scenes/Level.json", kLevel);
        ASSERT_TRUE(engine->LoadSceneNow("Level"));
        ASSERT_TRUE(NavMesh::IsBuilt());
        agent = engine->FindById("guard")->GetComponent<NavMeshAgent>();
    }
    Vector3 At() const { return agent->transform().position(); }
    NavMeshAgent* agent = nullptr;
};

float Flat(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }
}  // namespace

TEST_F(Agents, APathGoesAroundAnObstacle) {
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    EXPECT_FALSE(agent->pathPending());
    ASSERT_TRUE(agent->hasPath());
    bool aroundTheWall = false;
    for (Vector3 c : agent->pathCorners()) aroundTheWall |= std::fabs(c.x) >= 5.4f;  // end + agent radius
    EXPECT_TRUE(aroundTheWall);
    EXPECT_GT(agent->remainingDistance(), 10.5f);
}

TEST_F(Agents, RemainingDistanceShrinksToTheStoppingDistance) {
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    float last = agent->remainingDistance();
    for (int i = 0; i < 64 * 8; ++i) {
        Frame();
        float now = agent->remainingDistance();
        ASSERT_LE(now, last + 1e-4f) << "frame " << i;
        ASSERT_TRUE(std::fabs(At().z) >= 0.5f || std::fabs(At().x) >= 5.0f) << "through the wall at frame " << i;
        last = now;
    }
    EXPECT_NEAR(agent->remainingDistance(), agent->stoppingDistance, 0.01f);
    EXPECT_NEAR(Flat(At(), {0, 0, 5}), 0.5f, 0.05f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->velocity(), Vector3::zero());
}

// Around the wall: each leg is turned towards at no more than its angular speed, and walked facing it.
TEST_F(Agents, TurnsTowardsEachLegAtItsAngularSpeed) {
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    const float step = agent->angularSpeed * static_cast<float>(kFrame);
    Quaternion turned = agent->transform().rotation();
    Vector3 facing;
    int faced = 0;
    while (agent->remainingDistance() > 1.5f) {
        Frame();
        Quaternion now = agent->transform().rotation();
        ASSERT_LE(Quaternion::Angle(turned, now), step + 0.01f);
        turned = now;
        facing = now * Vector3::forward();
        Vector3 v = agent->velocity();
        faced += Vector3::Dot(facing, Vector3{v.x, 0, v.z}.normalized()) > 0.9999f;
    }
    Vector3 v = agent->velocity();
    EXPECT_GT(Vector3::Dot(facing, Vector3{v.x, 0, v.z}.normalized()), 0.9999f) << "the last leg";
    EXPECT_GT(faced, 64);
}

// A chase asks every frame; a nearly still target keeps the path, a moved one gets a new path.
TEST_F(Agents, AChaseFollowsItsTargetWhereverItGoes) {
    Vector3 target{0, 0, 5};
    for (int i = 0; i < 64 * 6; ++i) {
        if (i == 64) target = {-8, 0, -8};  // behind the agent: the old path led away from it
        if (i == 64 * 3) target.x += 0.002f;
        ASSERT_TRUE(agent->SetDestination(target)) << "frame " << i;
        EXPECT_EQ(agent->destination(), target);
        Frame();
        if (i == 64) {
            EXPECT_LT(Flat(agent->pathCorners().back(), target), 0.01f);
        }
    }
    EXPECT_NEAR(Flat(At(), target), 0.5f, 0.05f);
}

TEST_F(Agents, ResetPathOrDisablingStandsTheAgentStill) {
    struct Case { const char* what; void (*stop)(NavMeshAgent&); };
    for (Case c : {Case{"reset path", [](NavMeshAgent& a) { a.ResetPath(); }},
                   Case{"disabled", [](NavMeshAgent& a) { a.SetEnabled(false); }}}) {
        agent->SetEnabled(true);
        ASSERT_TRUE(agent->SetDestination({0, 0, 5})) << c.what;
        Frame(16);
        c.stop(*agent);
        EXPECT_FALSE(agent->hasPath()) << c.what;
        EXPECT_EQ(agent->remainingDistance(), 0) << c.what;
        Vector3 held = At();
        Frame(16);
        EXPECT_EQ(At(), held) << c.what;
    }
}

TEST_F(Agents, NothingMovesAtTimeScaleZero) {
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    Time::timeScale = 0;
    Frame(16);
    EXPECT_EQ(At(), Vector3(0, 0, -5));
}

TEST_F(Agents, AnUnreachableOrOffMeshTargetGivesTheNearestReachablePoint) {
    struct Case { const char* what; Vector3 target; Vector3 nearest; };
    for (Case c : {Case{"on an island", {30, 5, 0}, {9.5f, 0, 0}},
                   Case{"far off the mesh", {0, 0, 100}, {0, 0, 9.5f}}}) {
        agent->SetDestination({0, 0, 5});  // reachable: the next trouble is told again
        Debug::ClearCapture();
        ASSERT_TRUE(agent->SetDestination(c.target)) << c.what;
        ASSERT_TRUE(agent->SetDestination(c.target)) << c.what;  // asked again, as a chase does
        int told = 0;
        for (const LogLine& l : Debug::Lines()) told += l.text.find("can't be reached; going to the nearest") != std::string::npos;
        EXPECT_EQ(told, 1) << c.what;
        EXPECT_LT(Flat(agent->pathCorners().back(), c.nearest), 0.5f) << c.what;
    }
}

TEST_F(Agents, WarpPutsTheAgentOnTheMeshWithoutAPath) {
    ASSERT_TRUE(agent->SetDestination({0, 0, 5}));
    EXPECT_TRUE(agent->Warp({3, 0.5f, 3}));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_LT(Flat(At(), {3, 0, 3}), 1e-3f);
    EXPECT_FALSE(agent->Warp({100, 0, 100}));
}

TEST_F(Agents, BadNavigationSettingsKeepTheirDefaults) {
    WriteAsset("scenes/Odd.json", R"({"settings": {"navigation": {"agentRadius": -1, "cellsize": 0.3}}, "objects": [
        {"id": "floor", "components": [{"type": "BoxCollider", "fields": {"size": [10, 1, 10]}}, {"type": "NavMeshSurface"}]}]})");
    ASSERT_TRUE(engine->LoadSceneNow("Odd"));
    EXPECT_TRUE(Debug::Contains("'agentRadius' = -1 is out of range"));
    EXPECT_TRUE(Debug::Contains("unknown setting 'cellsize'"));
    EXPECT_TRUE(NavMesh::IsBuilt());
}

// Agents keep their radii apart (less a frame's step while they press on): five sent to one
// point around the wall arrive as a cluster, none through another or through the wall, and
// each still on its path.
TEST_F(Agents, AgentsSentToOnePointArriveSideBySide) {
    std::vector<NavMeshAgent*> crowd{agent};
    for (float x : {-1.0f, -0.5f, 0.5f, 1.0f}) {
        GameObject& g = GameObject::Create("another");
        g.transform().SetPosition({x, 0, -5});
        crowd.push_back(&g.AddComponent<NavMeshAgent>());
        crowd.back()->speed = 4;
    }
    Frame();
    for (NavMeshAgent* a : crowd) ASSERT_TRUE(a->SetDestination({0, 0, 5}));
    for (int i = 0; i < 64 * 10; ++i) {
        Frame();
        for (NavMeshAgent* a : crowd) {
            Vector3 p = a->transform().position();
            ASSERT_FALSE(std::fabs(p.z) < 0.5f && std::fabs(p.x) < 5.0f) << "through the wall at frame " << i;
        }
    }
    for (size_t i = 0; i < crowd.size(); ++i) {
        Vector3 p = crowd[i]->transform().position();
        EXPECT_LT(Flat(p, {0, 0, 5}), 2.0f) << "agent " << i;
        EXPECT_TRUE(crowd[i]->hasPath()) << "agent " << i;
        for (size_t j = i + 1; j < crowd.size(); ++j)
            EXPECT_GE(Flat(p, crowd[j]->transform().position()), 1 - 4.0f / 64) << "agents " << i << " and " << j;
    }
}

// Two on one spot part along x, half each; one of radius 0 keeps out of it; one pushed
// towards the wall stops at the mesh's edge, an agent radius off the wall.
TEST_F(Agents, TwoOnOneSpotPartAndNoRadiusTakesNoPart) {
    auto place = [](float radius) {
        GameObject& g = GameObject::Create("another");
        g.transform().SetPosition({0, 0, -5});
        auto& a = g.AddComponent<NavMeshAgent>();
        a.radius = radius;
        return &a;
    };
    NavMeshAgent* second = place(0.5f);
    NavMeshAgent* ghost = place(0);
    agent->transform().SetPosition({0, 0, -5});
    Frame();
    EXPECT_NEAR(Flat(At(), second->transform().position()), 1.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(At().x), 0.5f, 1e-3f);
    EXPECT_EQ(ghost->transform().position(), (Vector3{0, 0, -5}));

    // Pushed towards the wall from the band off the mesh beside it, and from on the mesh (twice:
    // the second push starts from the polygon the first ended on). The mesh ends at z = -1.2.
    ghost->radius = 0.5f;
    for (float from : {-1.05f, -1.3f, -1.3f}) {
        ghost->transform().SetPosition({0, 0, from});
        second->transform().SetPosition({0, 0, from - 0.25f});
        Frame();
        EXPECT_LE(ghost->transform().position().z, -1.19f) << "from " << from;
    }
}

// Three in a knot, two of them on one x: the pushes, and their order, are those of agents
// that come together there at once, whatever order they stood in by x the frame before.
TEST_F(Agents, AKnotPartsAlikeWhateverOrderItFormedIn) {
    const Vector3 knot[] = {{2, 0, -5.4f}, {2, 0, -4.6f}, {2.3f, 0, -5}};
    auto part = [&](bool formedFromAnotherOrder) {
        std::vector<NavMeshAgent*> agents;
        for (Vector3 p : knot) {
            GameObject& g = GameObject::Create("knot");
            g.transform().SetPosition(formedFromAnotherOrder ? p + Vector3{p.z < -5 ? 5.0f : 0.0f, 0, 0} : p);
            agents.push_back(&g.AddComponent<NavMeshAgent>());
        }
        if (formedFromAnotherOrder) {
            Frame();  // the first by x now stands second
            for (size_t i = 0; i < agents.size(); ++i) agents[i]->transform().SetPosition(knot[i]);
        }
        Frame();
        std::vector<Vector3> at;
        for (NavMeshAgent* a : agents) {
            at.push_back(a->transform().position());
            Destroy(a->gameObject());
        }
        Frame();
        return at;
    };
    const std::vector<Vector3> direct = part(false);
    EXPECT_NE(direct[0], knot[0]);  // the knot was pushed apart
    EXPECT_EQ(part(true), direct);
}
