#pragma once
// The parties' recon records belong to the units, yet the world drives them: every world step
// begins by counting the recon timer down, and an entity initialisation may ask for every record to
// be brought up to date at once. The game registers the units' two calls for as long as it exists;
// without them the world runs without recon.
class cReconStep {
public:
    // Counts the recon timer down by dt and updates the records when it runs out.
    using TickFn = void (*)(float dt);
    // Updates every record at once.
    using UpdateNowFn = void (*)();

    // Null calls unregister.
    static void Register(TickFn tick, UpdateNowFn updateNow);
    static void Tick(float dt);
    static void UpdateNow();
};
