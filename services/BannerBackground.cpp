/*
 * Keeps the banner's backdrop disabled from Start until the ad service reports a loaded banner.
 * The subscription lives from OnEnable to OnDisable, so a banner that loads while this object is
 * disabled does not reveal the image.
 */
#include "services/BannerBackground.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/Conveyo.h"

namespace tidepool::services {

void BannerBackground::Awake() {
    _backgroundImageTransform = engine::RectTransform::Of(gameObject());
}

void BannerBackground::Start() {
    if (_backgroundImage) {
        _backgroundImage->SetEnabled(false);
        _backgroundImage->SetColor(_backgroundColor);
    }
    if (_backgroundImageTransform)
        _backgroundImageTransform->SetSizeDelta(_backgroundImageTransform->SizeDelta() +
                                                engine::Vector2(0, GetSafetyHeight()));
}

void BannerBackground::OnEnable() {
    // Conveyo::Ads() throws without a live facade; in that case nothing is subscribed until the
    // next OnEnable.
    if (!Conveyo::Instance()) return;
    _bannerLoaded = Conveyo::Ads().OnBannerLoadedEvent.Subscribe([this](std::string, float) {
        if (_backgroundImage) _backgroundImage->SetEnabled(true);
    });
}

void BannerBackground::OnDisable() {
    _bannerLoaded.Reset();
}

}  // namespace tidepool::services
