/*
 * Turns a JSON layout into live objects: the constructor loads the file once, and both Build
 * overloads settle the UI layer and hand a node to BuildNode, which calls itself for the children.
 * Each node is checked for unknown fields before its object is created, so a misspelt key stops
 * the build instead of being silently dropped. After a build, Object finds parts by path from the
 * returned root, and its errors carry the file's name. Building only reads the loaded JSON, so one
 * layout can produce several trees.
 */
#include "game/ui/UILayout.h"

#include <set>

#include "engine/animation/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AnimEventTriggerDetector.h"

namespace tidepool::ui {
namespace {

// Fails on the first key outside the known set. A field added to a node or component therefore has
// to be added to the matching list in BuildNode as well as read there.
void RejectUnknown(const engine::JsonField& field, const std::set<std::string, std::less<>>& known) {
    for (const std::string& key : field.Keys())
        if (!known.contains(key)) field[key].Fail("unknown field");
}

// Names match exactly, including case: "MiddleCenter" is found, while "middlecenter" runs through
// the whole table and fails.
engine::Text::Anchor ParseAlignment(const engine::JsonField& field) {
    static const std::pair<std::string_view, engine::Text::Anchor> kNames[] = {
        {"UpperLeft", engine::Text::Anchor::UpperLeft},
        {"UpperCenter", engine::Text::Anchor::UpperCenter},
        {"UpperRight", engine::Text::Anchor::UpperRight},
        {"MiddleLeft", engine::Text::Anchor::MiddleLeft},
        {"MiddleCenter", engine::Text::Anchor::MiddleCenter},
        {"MiddleRight", engine::Text::Anchor::MiddleRight},
        {"LowerLeft", engine::Text::Anchor::LowerLeft},
        {"LowerCenter", engine::Text::Anchor::LowerCenter},
        {"LowerRight", engine::Text::Anchor::LowerRight},
    };
    const std::string name = field.AsString();
    for (const auto& [text, anchor] : kNames)
        if (text == name) return anchor;
    field.Fail("'" + name + "' is not an alignment");
}

// The component's current colour and raycast flag serve as the defaults, so a key left out of the
// layout keeps what the component was created with.
void ApplyGraphic(engine::Graphic& graphic, const engine::JsonField& field) {
    graphic.SetColor(field.GetColor("color", graphic.GetColor()));
    graphic.SetRaycastTarget(field.GetBool("raycastTarget", graphic.RaycastTarget()));
}

}  // namespace

UILayout::UILayout(std::string_view relativePath)
    : _root(engine::LoadJsonFile(engine::Assets::Path(relativePath))) {}

engine::GameObject& UILayout::Build(engine::Scene& scene, engine::Transform* parent) const {
    return Build(scene, parent, _root["layout"]);
}

engine::GameObject& UILayout::Build(engine::Scene& scene, engine::Transform* parent,
                                    const engine::JsonField& node) const {
    // Looked up once per build and passed down the recursion, so the whole tree shares one layer.
    // A negative index means the world has no layer of that name, and the engine's built-in UI
    // layer is used.
    int uiLayer = scene.world().LayerNames().NameToLayer("UI");
    if (uiLayer < 0) uiLayer = engine::Layers::kUI;
    return BuildNode(scene, parent, node, uiLayer);
}

// Builds depth first: a node gets its own components before its children are made, and siblings
// are created in file order. The returned object is the one for this node; the results of the
// recursive calls are not needed, since each child is attached through its parent transform.
engine::GameObject& UILayout::BuildNode(engine::Scene& scene, engine::Transform* parent,
                                        const engine::JsonField& node, int uiLayer) const {
    RejectUnknown(
        node, {"name", "active", "anchorMin", "anchorMax", "pivot", "sizeDelta", "anchoredPosition", "image",
               "rawImage", "text", "button", "canvasGroup", "animator", "animEvents", "children"});
    engine::GameObject& go = scene.CreateGameObject(node["name"].AsString(), parent);
    go.SetActive(node.GetBool("active", true));
    go.SetLayer(uiLayer);

    engine::RectTransform& rect = engine::RectTransform::Of(go);
    // Each setter runs only when its key is present, so an omitted one leaves the RectTransform's
    // starting value rather than zero.
    if (auto v = node.Optional("anchorMin")) rect.SetAnchorMin(v->AsVector2());
    if (auto v = node.Optional("anchorMax")) rect.SetAnchorMax(v->AsVector2());
    if (auto v = node.Optional("pivot")) rect.SetPivot(v->AsVector2());
    if (auto v = node.Optional("sizeDelta")) rect.SetSizeDelta(v->AsVector2());
    if (auto v = node.Optional("anchoredPosition")) rect.SetAnchoredPosition(v->AsVector2());

    // Counts the graphic keys present: a node with only "text" gives 1 and passes, "image" with
    // "text" gives 2 and fails, and a plain container gives 0, which is allowed.
    const int graphics = int{node.Has("image")} + int{node.Has("rawImage")} + int{node.Has("text")};
    if (graphics > 1) node.Fail("one graphic per object: image, rawImage or text");
    if (auto image = node.Optional("image")) {
        RejectUnknown(*image, {"sprite", "color", "raycastTarget"});
        auto& component = go.AddComponent<engine::Image>();
        component.SetSprite(image->GetString("sprite", ""));
        ApplyGraphic(component, *image);
    }
    if (auto raw = node.Optional("rawImage")) {
        RejectUnknown(*raw, {"color", "raycastTarget"});
        ApplyGraphic(go.AddComponent<engine::RawImage>(), *raw);
    }
    if (auto text = node.Optional("text")) {
        RejectUnknown(*text, {"text", "fontSize", "alignment", "color", "raycastTarget"});
        auto& component = go.AddComponent<engine::Text>();
        component.SetText(text->GetString("text", ""));
        // Size and alignment fall back to what the Text component already has, whereas a missing
        // "text" becomes an empty string.
        component.SetFontSize(text->GetInt("fontSize", component.FontSize()));
        if (auto alignment = text->Optional("alignment")) component.SetAlignment(ParseAlignment(*alignment));
        ApplyGraphic(component, *text);
    }
    if (auto button = node.Optional("button")) {
        RejectUnknown(*button, {"interactable"});
        go.AddComponent<engine::Button>().SetInteractable(button->GetBool("interactable", true));
    }
    if (auto group = node.Optional("canvasGroup")) {
        RejectUnknown(*group, {"alpha", "interactable", "blocksRaycasts"});
        auto& component = go.AddComponent<engine::CanvasGroup>();
        component.SetAlpha(group->GetFloat("alpha", 1.f));
        component.SetInteractable(group->GetBool("interactable", true));
        component.SetBlocksRaycasts(group->GetBool("blocksRaycasts", true));
    }
    if (auto animator = node.Optional("animator")) {
        RejectUnknown(*animator, {"controller", "unscaledTime"});
        auto& component = go.AddComponent<engine::Animator>();
        if (animator->GetBool("unscaledTime", false))
            component.SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
        // Unlike "unscaledTime", the controller name has no default, so an animator node has to
        // give one.
        component.LoadController((*animator)["controller"].AsString());
    }
    // Writing false here has the same effect as leaving the key out: no detector is added.
    if (node.GetBool("animEvents", false)) go.AddComponent<core::AnimEventTriggerDetector>();
    if (auto children = node.Optional("children"))
        for (const engine::JsonField& child : children->Items())
            BuildNode(scene, &go.transform(), child, uiLayer);
    return go;
}

// Part goes through here before it looks for its component, so a wrong path is reported as a
// missing object and not as a missing component.
engine::GameObject& UILayout::Object(engine::GameObject& root, std::string_view path) const {
    if (path.empty()) return root;
    engine::Transform* found = root.transform().Find(path);
    if (!found)
        throw engine::AssetError(_root.Source() + ": no object '" + std::string(path) + "' in the layout");
    return found->gameObject();
}

}  // namespace tidepool::ui
