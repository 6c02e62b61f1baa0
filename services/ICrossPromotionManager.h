/*
 * Interface for requesting a cross-promotion ad, showing it as a texture and opening its store
 * page. RequestAd returns nothing, so a caller learns the outcome from the two events or by asking
 * IsAdLoaded.
 */
#pragma once

#include <memory>

#include "engine/core/Event.h"

namespace tidepool::engine {
class Behaviour;
class RenderTexture;
}  // namespace tidepool::engine

namespace tidepool::services {

struct CrossPromotionConfig;

// The contract of the maker's cross-promotion exchange.
class ICrossPromotionManager {
public:
    virtual ~ICrossPromotionManager() = default;

    virtual void Initialize(engine::Behaviour& container, const CrossPromotionConfig& config) = 0;
    virtual void RequestAd(int session) = 0;
    virtual bool IsAdLoaded() const = 0;
    virtual bool IsAdShowed() const = 0;
    // Shared ownership: the texture stays alive while a caller holds the pointer.
    virtual std::shared_ptr<const engine::RenderTexture> GetAdTexture() const = 0;
    virtual void ShowStorePage(int session) = 0;

    engine::Event<std::shared_ptr<const engine::RenderTexture>> OnCrossPromotionLoaded;
    engine::Event<> OnCrossPromotionFailed;
};

}  // namespace tidepool::services
