#pragma once
// A joystick or gamepad read through the DirectInput layer. Every such device has its own buttons,
// axes and hats, so the controller builds its own data format from the objects the device reports
// and maps them onto the controller keys the pads use: buttons on the free keys from 0 (skipping 4
// to 7, the first hat's), axes from 60 in the order Y X Rz Z ... (61, 60, 63, 62, then 64 up), hats
// on four keys each. Axes get a dead zone of a fifth of their half range around the middle, the
// rest stretched back. Two constant-force effects on the force-feedback axes are its motors, quiet
// once the controller has not been moved for a minute.
#include "media/GameController.h"
#include "platform/input/DirectInput.h"

#include <memory>
#include <vector>

class cDirectInputController : public cGameController {
public:
    static constexpr int32_t kFree = 0;
    static constexpr int32_t kButton = 1;
    static constexpr int32_t kAxis = 2;
    static constexpr int32_t kHatLeft = 5;
    static constexpr int32_t kHatRight = 6;
    static constexpr int32_t kHatUp = 7;
    static constexpr int32_t kHatDown = 8;

    struct sKey {
        int32_t type = kFree;
        int32_t object = -1;
        bool mark = false;
    };
    struct sObject {
        std::string name;
        bool hasRange = false;
        int32_t min = 0;
        int32_t max = 0;
        int32_t range = 0;
    };

    cDirectInputController(platform::cDirectInput8* input, const platform::sDeviceInstance& instance);
    ~cDirectInputController() override;

    std::string GetName() const override { return productName; }
    bool Poll(float time) override;
    void Reset() override;
    void SetKeyMark(int32_t key, bool mark) override;
    bool IsKeyMarked(int32_t key) const override;
    bool IsDown(int32_t key) const override;
    float GetValue(int32_t key) const override;
    std::string GetKeyName(int32_t key) const override;
    void SetMotor(int32_t motor, float strength) override;

    const sKey& Key(int32_t key) const { return keys[static_cast<size_t>(key)]; }
    int32_t ObjectCount() const { return static_cast<int32_t>(objects.size()); }
    int32_t ForceFeedbackAxes() const { return forceAxisCount; }
    // The dead zone of one axis value for a range.
    static int32_t DeadZone(int32_t value, int32_t range);

protected:
    // The application clock in seconds (a test may stand in another).
    virtual float ClockSeconds() const;

private:
    void AssignKey(int32_t object, uint32_t type, uint32_t flags);
    int32_t FirstFreeKey(int32_t from) const;

    std::unique_ptr<platform::cDirectInputDevice8> device;
    std::string productName;
    std::vector<bool> codeUsed = std::vector<bool>(60, false);
    int32_t nextAxis = 1;
    platform::sDataFormat format;
    bool valid = false;
    std::vector<sObject> objects;
    std::vector<int32_t> previousValues;
    std::vector<int32_t> values;
    std::vector<sKey> keys = std::vector<sKey>(90);
    int32_t forceAxisCount = 0;
    int32_t forceAxes[2] = {-1, -1};
    std::unique_ptr<platform::cDirectInputEffect> effects[2];
    float activeUntil = 0.0f;
};
