#pragma once
// Records that one unit changes while a batch of the world step's passes runs and that other units
// read or change in the same batch: a ship's velocity, which its late step drives while other
// ships' gunners lead their shots by it; a squadron's formation slots, which any of its pilots may
// ask for; the squadron's travel altitude, which its leader's pilot chooses while the others fly
// it. Inside a batch the readers take the copy that the record's owner published at the serial
// point before the batch, and the askers leave a request that the owner carries out at the serial
// point after it. So every unit reads the same values whatever order the jobs run in and however
// many workers share them, and no two workers write one record. A reader that follows its owner in
// the list sees the value of a pass or a step before, as one that precedes it always did.
//
// Outside the batches only the main thread runs, and the owners read and change their records
// directly. The world step calls every registered publisher on the main thread before and after
// the batch of each list.
class cStepPublisher {
public:
    cStepPublisher() = default;
    // Leaves the list.
    virtual ~cStepPublisher();
    cStepPublisher(const cStepPublisher&) = delete;
    cStepPublisher& operator=(const cStepPublisher&) = delete;

    // Main thread, no batch running: carries out the requests left in the batch just run, then
    // copies what the next batch reads. It may register or unregister publishers, itself included.
    virtual void Publish() = 0;

    // Appends the publisher when it is not registered (under the step-publisher lock, since a
    // unit made inside a batch registers on its worker).
    void Register();
    // Unlinks the publisher when it is registered.
    void Unregister();
    bool IsRegistered() const { return registered; }

private:
    friend void PublishStepValues();
    cStepPublisher* previous = nullptr;
    cStepPublisher* next = nullptr;
    bool registered = false;
};

// Calls Publish on every registered publisher, first to last. Main thread, between batches.
void PublishStepValues();

// True while a batch of the world step's passes runs, on the calling thread alone or spread over
// the workers: the time in which records are read from their published copies.
bool InStepBatch();

// Marks a batch for its lifetime: the world step around each batch of its passes.
class cStepBatchScope {
public:
    cStepBatchScope();
    ~cStepBatchScope();
    cStepBatchScope(const cStepBatchScope&) = delete;
    cStepBatchScope& operator=(const cStepBatchScope&) = delete;
};
