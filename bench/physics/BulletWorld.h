#pragma once
// The Bullet world the physics benchmarks compare against, set up as our scenes are: gravity -10,
// ten solver iterations, split impulse at 0.1, no restitution, friction 0.5 and no sleeping.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

struct cBulletWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    cBulletWorld() {
        world.setGravity(btVector3(0, -10, 0));
        btContactSolverInfo& info = world.getSolverInfo();
        info.m_numIterations = 10;
        info.m_splitImpulse = 1;
        info.m_erp = 0.1f;
        info.m_erp2 = 0.1f;
        info.m_restitution = 0.0f;
    }
    ~cBulletWorld() { RemoveBodies(); }
    cBulletWorld(const cBulletWorld&) = delete;
    cBulletWorld& operator=(const cBulletWorld&) = delete;

    // Takes the bodies out of the world; a derived world whose members hold the shapes calls it
    // first in its destructor, so no body outlives its shape.
    void RemoveBodies() {
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
        bodies.clear();
    }

    // A body of the shape at the point; mass 0 makes it static.
    btRigidBody* Add(btCollisionShape* shape, float mass, float x, float y, float z) {
        btTransform transform;
        transform.setIdentity();
        transform.setOrigin(btVector3(x, y, z));
        motions.push_back(std::make_unique<btDefaultMotionState>(transform));
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, motions.back().get(), shape, inertia);
        info.m_friction = 0.5f;
        info.m_restitution = 0.0f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        bodies.back()->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }
};
