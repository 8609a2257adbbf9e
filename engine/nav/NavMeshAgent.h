#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace detail {
class NavigationSystem;
}

// Walks its object along navigation mesh paths in scaled time (after delayed calls, before
// LateUpdate). Paths are computed at once; disabling the agent drops its path.
class NavMeshAgent : public Behaviour {
public:
    float speed = 3.5f;             // scene data, units per second
    float angularSpeed = 120.0f;    // degrees per second
    float acceleration = 8.0f;      // units per second squared
    float stoppingDistance = 0.0f;  // stops this far (along the path) before the destination
    bool autoBraking = true;        // slows down before the end instead of stopping dead
    bool updateRotation = true;
    bool isStopped = false;         // keeps the path but stands still
    float radius = 0.5f;            // agents keep this far from one another's radius

    static void Describe(Schema<NavMeshAgent>& s);

    // False (with a log line) when the agent is off or not on the mesh. An unreachable or
    // off-mesh target gives a path to the nearest reachable point, with a log line.
    bool SetDestination(Vector3 target);
    Vector3 destination() const { return destination_; }
    void ResetPath();
    bool pathPending() const { return false; }
    bool hasPath() const { return !corners_.empty(); }
    // Along the path from where the agent stands; 0 without a path.
    float remainingDistance() const;
    // Puts the agent at the nearest mesh point (no path afterwards); false when none is near.
    bool Warp(Vector3 position);
    Vector3 velocity() const { return velocity_; }
    bool isOnNavMesh() const;
    const std::vector<Vector3>& pathCorners() const { return corners_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::NavigationSystem;
    bool Plan(Vector3 from, Vector3 target);
    void Advance(float dt);
    // Moved aside by a neighbour: not a teleport, so the path goes on from here.
    void PushedTo(Vector3 p);
    // The distance left along the path from `at`; the path is not empty.
    float RemainingFrom(Vector3 at) const;

    std::vector<Vector3> corners_;  // still ahead, nearest first
    std::vector<Vector3> planned_;  // the path being planned, kept for its capacity
    Vector3 destination_{};
    Vector3 plannedFor_{};  // the destination the path was planned for
    unsigned plannedMesh_ = 0;
    Vector3 velocity_{};
    Vector3 placed_{};  // where the agent last put its object; a change means a teleport
    float currentSpeed_ = 0;
    bool warnedUnreachable_ = false;
    bool warnedOffMesh_ = false;
    unsigned int pushPoly_ = 0;  // the mesh polygon its last push ended on
    Vector3 lookedAlong_{};      // the step (y 0) the agent last turned towards, and its rotation
    Quaternion look_ = Quaternion::identity();
};
