/*
 * Builds a simulated full-screen ad from engine UI objects: a root canvas, a backdrop under it,
 * and a title and close button under the backdrop. Clicks on the backdrop and the close button go
 * to the two callbacks the caller passes in. Nothing here takes the screen down, so ending the ad
 * is left to the caller.
 */
#include "sdk/ads/SimulatedAdScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tidepool::sdk {
namespace {

// Anchors are fractions of the parent's rectangle: {0, 0} to {1, 1} with zero size fills it, while
// equal anchors make size the object's own width and height.
engine::GameObject& Child(engine::GameObject& parent, const char* name, engine::Vector2 anchorMin,
                          engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 size,
                          engine::Vector2 position) {
    engine::GameObject& child = parent.scene().CreateGameObject(name, &parent.transform());
    engine::RectTransform& rect = engine::RectTransform::Of(child);
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return child;
}

engine::Text& Label(engine::GameObject& object, std::string text, int size) {
    engine::Text& label = object.AddComponent<engine::Text>();
    label.SetText(std::move(text));
    label.SetFontSize(size);
    label.SetAlignment(engine::Text::Anchor::MiddleCenter);
    return label;
}

}  // namespace

// Both callbacks must hold a function: they are called unchecked, and an empty std::function
// throws std::bad_function_call.
SimulatedAdScreen& SimulatedAdScreen::Show(engine::Scene& scene, const std::string& title,
                                           std::function<void()> onClose, std::function<void()> onClick) {
    engine::GameObject& root = scene.CreateGameObject("SimulatedAdScreen");
    engine::RectTransform::Of(root);
    root.AddComponent<engine::Canvas>().SetSortingOrder(kSortingOrder);
    SimulatedAdScreen& screen = root.AddComponent<SimulatedAdScreen>();

    engine::GameObject& backdrop = Child(root, "Backdrop", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    backdrop.AddComponent<engine::Image>().SetColor(engine::Color{0.05f, 0.07f, 0.12f, 1.f});
    // Kept in the component, so the subscription lives as long as the screen does.
    screen._adClicked = backdrop.AddComponent<engine::Button>().onClick.Subscribe(
        [onClick = std::move(onClick)] { onClick(); });
    Label(Child(backdrop, "Title", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-40, 120}, {0, 0}), title, 32);

    // Anchor and pivot share the top right corner, so the offset leaves a 24 unit gap to both
    // edges.
    engine::GameObject& close = Child(backdrop, "CloseButton", {1, 1}, {1, 1}, {1, 1}, {96, 96}, {-24, -24});
    close.AddComponent<engine::Image>().SetColor(engine::Color{0.9f, 0.9f, 0.9f, 1.f});
    engine::Button& button = close.AddComponent<engine::Button>();
    Label(Child(close, "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), "X", 48)
        .SetColor(engine::Color::Black());
    screen._closeClicked = button.onClick.Subscribe([onClose = std::move(onClose)] { onClose(); });
    return screen;
}

}  // namespace tidepool::sdk
