#pragma once

#include "services/ICrossPromotionManager.h"

namespace tidepool::services::development {

// The cross-promotion exchange as this game carries it: it never loads anything, so neither event is raised.
class CrossPromotionManager final : public ICrossPromotionManager {
public:
    void Initialize(engine::Behaviour&, const CrossPromotionConfig&) override {}
    void RequestAd(int) override {}
    bool IsAdLoaded() const override { return false; }
    bool IsAdShowed() const override { return false; }
    std::shared_ptr<const engine::RenderTexture> GetAdTexture() const override { return nullptr; }
    void ShowStorePage(int) override {}
};

}  // namespace tidepool::services::development
