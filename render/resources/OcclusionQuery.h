#pragma once
// Counts the pixels that pass the depth and stencil tests between Begin and End. The result comes
// some frames later: the renderer lists every query and polls the waiting ones at the end of each
// frame.
#include "render/resources/DeviceResource.h"
#include "render/resources/GpuQuery.h"

class cOcclusionQuery : public cGpuQuery, public cDeviceResource {
public:
    static constexpr uint32_t kWaiting = 0;
    static constexpr uint32_t kIdle = 1;
    static constexpr uint32_t kAvailable = 2;

    // Makes the device query on device (none when it is null or refuses).
    explicit cOcclusionQuery(platform::cGraphicsDevice* device);
    ~cOcclusionQuery() override;

    // Issues the begin unless a result is awaited; true when it was issued or nothing was.
    bool Begin() override;
    // Issues the end unless a result is awaited; the query then waits for its result. True when
    // it was issued or nothing was.
    bool End() override;
    bool Poll() override;
    uint32_t GetResult() const override { return result; }
    uint32_t GetState() const { return state; }
    bool HasDeviceQuery() const { return query != nullptr; }

    void OnDeviceLost() override;
    void OnDeviceReset(platform::cGraphicsDevice& device) override;
    void ReleaseDeviceObject() override { OnDeviceLost(); }
    bool RecreateDeviceObject(platform::cGraphicsDevice& device) override;
    // Queries die with a reset of the device.
    bool IsDefaultPool() const override { return true; }

private:
    uint32_t state = kIdle;
    uint32_t result = 0;
    platform::cGraphicsQuery* query = nullptr;
};
