#include "ui/phone/common/haptics.h"

namespace orvane::ui {

namespace {

// Desktop windows have no vibration motor.
class SilentHaptics : public HapticsBackend {
public:
    void tap(HapticTap) override {}
};

std::shared_ptr<HapticsBackend> &current()
{
    static std::shared_ptr<HapticsBackend> backend = std::make_shared<SilentHaptics>();
    return backend;
}

} // namespace

void Haptics::tap(HapticTap strength) { current()->tap(strength); }

void Haptics::setBackend(std::shared_ptr<HapticsBackend> backend)
{
    current() = backend ? std::move(backend) : std::make_shared<SilentHaptics>();
}

} // namespace orvane::ui
