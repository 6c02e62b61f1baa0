#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/math/Types.h"

namespace tidepool::engine {
class Image;
class RectTransform;
}  // namespace tidepool::engine

namespace tidepool::services {

// The backdrop of the banner, a UI object placed where the banner appears: hidden until the first banner has
// loaded, then shown in its colour behind it.
class BannerBackground final : public engine::Behaviour {
public:
    BannerBackground(engine::Image& backgroundImage, engine::Color backgroundColor)
        : _backgroundImage(&backgroundImage), _backgroundColor(backgroundColor) {}

    // Room kept under the banner for a device's unsafe area; none on the devices the game supports.
    static float GetSafetyHeight() { return 0.f; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::RectTransform> _backgroundImageTransform;
    engine::Ref<engine::Image> _backgroundImage;
    engine::Color _backgroundColor;
    engine::Subscription _bannerLoaded;
};

}  // namespace tidepool::services
