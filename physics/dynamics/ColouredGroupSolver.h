#pragma once
// One large contact group solved by several threads at once. The group's manifolds are coloured
// so that no two manifolds of a colour share a moving body: the manifolds of one colour can then
// be swept in any order, on any threads, with the same result. Each sweep of the projected
// Gauss-Seidel iterations goes colour by colour; within a manifold its normal rows (each with its
// bias row) come first, then its friction rows. The colours follow from the group alone (greedy,
// in the group's manifold order), so the results are the same for any number of threads, though
// not the same as those of the one-thread solver, whose sweeps take every normal row of the group
// before any friction row.
//
// The work runs as phases of chunks (ChunkPhases): the row set-up, the warm start colour by colour,
// the sweeps colour by colour, and the velocity and impulse write-back. Begin runs on the stepping
// thread; then any number of threads call Work, joining whenever they wake.
//
// The arithmetic of a row is the one-thread solver's: the same Jacobians, masses, targets, bias
// rows, warm start and clamping.
#include "physics/Array.h"
#include "physics/dynamics/ChunkPhases.h"
#include "physics/dynamics/LCPSolver.h"

#include <xmmintrin.h>

namespace Dyn {

class Manifold;
class Scene;
struct Group;

class ColouredGroupSolver {
public:
    // Groups of at least this many manifolds take this solver (Scene::SetColouredGroupSize): below
    // it the hand-off between threads costs more than the sweeps it spreads. A manifold's sweep
    // takes about a tenth of a microsecond and every colour of every sweep waits for its slowest
    // chunk, so with some ten colours a group needs about a thousand manifolds to keep eight
    // threads busy; the crate pyramid of the contact benchmark (about 400 manifolds) solved this
    // way got slower (1.37 ms a step against 1.01).
    static constexpr uint32_t kMinManifolds = 1024;
    // The fewest manifolds in a chunk of a sweep: a few microseconds of rows against a quarter
    // of a microsecond for a claim. A colour is otherwise cut into one chunk per thread, which
    // each thread owns in every sweep: its rows (some 450 bytes a point, megabytes for a large
    // group) then stay in that thread's own cache, where chunks claimed at random fetched them
    // from the shared cache at every sweep: for a thousand rocks at eight threads, 0.82 ms of
    // sweeps a step claimed at random, 0.76 owned; two owned chunks a thread were 0.03 slower.
    static constexpr int32_t kSweepChunk = 24;
    // Manifolds per chunk of the set-up and write-back, whose manifolds cost more.
    static constexpr int32_t kSetUpChunk = 32;
    static constexpr int32_t kBodyChunk = 128;
    // Colours 0..kColours-1 come from a 64-bit mask per body; a manifold whose bodies have used
    // all of them goes into one more colour, swept in order by a single chunk.
    static constexpr int32_t kColours = 64;

    explicit ColouredGroupSolver(Scene* scene) : scene(scene) {}

    // Colours the group's manifolds, gives its moving bodies their slots and lays out the phases
    // for the given number of threads (which cuts the work, never changes a result).
    void Begin(Group& group, const SolverSettings& settings, int32_t threads);
    // The share of the solve that this thread claims, as thread t of the count given to Begin;
    // returns when every phase is done.
    void Work(int32_t t);

    int32_t ColourCount() const { return colourCount; }
    // The manifolds of colour c, in group order.
    uint32_t ColourSize(int32_t c) const {
        return colourStart[static_cast<uint32_t>(c) + 1] - colourStart[static_cast<uint32_t>(c)];
    }
    // Manifold k of the colour order (colour 0's first).
    const Manifold* ColouredManifold(uint32_t k) const { return entries[k].manifold; }

private:
    // A row's Jacobian and weighted Jacobian as four-float vectors (body A's linear and angular
    // part, then body B's), and its scalars.
    struct alignas(16) Row {
        __m128 j[4];
        __m128 w[4];
        float mass;
        float target;
        float impulse;
        float unused;
    };
    struct alignas(16) Point {
        Row normal;
        Row friction[2];
        float biasTarget;
        float biasImpulse;
        float frictionCoefficient;
        float unused;
    };
    // A manifold in colour order: its bodies' slots (0 for a static body) and its points.
    struct Entry {
        Manifold* manifold;
        int32_t slotA;
        int32_t slotB;
        uint32_t firstPoint;
        int32_t count;
    };

    int32_t Register(Body* body);
    void SetUp(uint32_t k);
    void WarmStart(uint32_t k, VelocityDelta& scratch);
    void Sweep(uint32_t k, VelocityDelta& scratch);
    void WriteBack(uint32_t k);
    // The manifolds per chunk of colour c's warm start and sweeps.
    uint32_t SweepChunkSize(int32_t c) const;
    template <class Each> void RunColour(uint32_t phase, int32_t c, int32_t t, Each&& each);

    Scene* scene;
    SolverSettings settings;
    int32_t iterations = 0;
    int32_t threadCount = 1;
    int32_t colourCount = 0;
    int32_t slotCount = 1;
    uint32_t pointCount = 0;
    PtrArray<Body> bodies;
    Array<uint64_t> usedColours;
    Array<int32_t> manifoldColours;
    Array<uint32_t> colourStart;
    Array<Entry> entries;
    Array<Point> points;
    Array<VelocityDelta> deltas;
    ChunkPhases phases;
};

} // namespace Dyn
