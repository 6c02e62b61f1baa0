#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/assets/AssetError.h"
#include "engine/assets/JsonField.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace tidepool::engine {
class Scene;
}

namespace tidepool::ui {

// Builds UI object trees from authored layouts (assets/ui/*.json). A layout file holds the tree under
// "layout" and whatever the element reads besides (word lists, counts). A node:
//
//   { "name": "LevelText",                       required
//     "active": true,                            optional: false builds the object inactive (before its
//                                                components and children, so nothing in it wakes)
//     "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
//     "sizeDelta": [0, 120], "anchoredPosition": [0, -40],          RectTransform, each optional
//     "image": { "sprite": "panel", "color": "#FFFFFFFF", "raycastTarget": true },
//     "rawImage": { "color": [1, 1, 1, 1], "raycastTarget": false },
//     "text": { "text": "Level 1", "fontSize": 48, "alignment": "MiddleCenter", "color": "#FFFFFF" },
//     "button": { "interactable": true },
//     "canvasGroup": { "alpha": 1, "interactable": true, "blocksRaycasts": true },
//     "animator": { "controller": "ui_level_end", "unscaledTime": false },
//     "animEvents": true,                        an AnimEventTriggerDetector next to the animator
//     "children": [ ... ] }
//
// At most one of image, rawImage and text per node (one graphic per object). Every object is put on the
// layer named "UI". Anything else in a node is rejected, naming the file and the field.
class UILayout {
public:
    // Loads assets/<relativePath>.
    explicit UILayout(std::string_view relativePath);

    const engine::JsonField& Root() const { return _root; }
    // Builds the tree under "layout" below parent; returns its root object.
    engine::GameObject& Build(engine::Scene& scene, engine::Transform* parent) const;
    // Builds the tree of another node of the file.
    engine::GameObject& Build(engine::Scene& scene, engine::Transform* parent,
                              const engine::JsonField& node) const;

    // A component on the object at path below root ("" is root itself; "Menu/LevelText"). A missing object
    // or component is an AssetError naming the layout, so a layout that lost a part is found at start-up.
    template <class T>
    T& Part(engine::GameObject& root, std::string_view path) const {
        engine::GameObject& go = Object(root, path);
        T* component = go.GetComponent<T>();
        if (!component)
            throw engine::AssetError(_root.Source() + ": '" + std::string(path) + "' lacks a " +
                                     typeid(T).name());
        return *component;
    }
    engine::GameObject& Object(engine::GameObject& root, std::string_view path) const;

private:
    engine::GameObject& BuildNode(engine::Scene& scene, engine::Transform* parent,
                                  const engine::JsonField& node, int uiLayer) const;

    engine::JsonField _root;
};

}  // namespace tidepool::ui
