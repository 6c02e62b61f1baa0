/*
 * Keeps the dock's slot transforms and its counter label for the manager: saved swimmers are hung
 * under a slot by index, and counter text is passed on to the mesh.
 */
#include "game/minigames/crossy_sharks/CrossySharkDock.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/TextMesh.h"

namespace tidepool::minigames::crossy_sharks {

void CrossySharkDock::Setup(std::vector<engine::Transform*> positions, engine::TextMesh* text) {
    _positions.clear();
    for (engine::Transform* slot : positions) _positions.emplace_back(slot);
    _text = engine::Ref<engine::TextMesh>(text);
}

void CrossySharkDock::SetChild(engine::GameObject& child, int index) {
    // An index out of range or an empty slot is logged and leaves the child under its old parent.
    if (index < 0 || static_cast<size_t>(index) >= _positions.size() ||
        !_positions[static_cast<size_t>(index)]) {
        engine::Log::Error("CrossySharkDock: no slot " + std::to_string(index));
        return;
    }
    child.transform().SetParent(_positions[static_cast<size_t>(index)].get(), true);
}

void CrossySharkDock::ChangeCollectedText(std::string text) {
    if (engine::TextMesh* mesh = _text.get()) mesh->SetText(std::move(text));
}

const std::string& CrossySharkDock::CollectedText() const {
    // Static, so that the reference returned without a text mesh stays valid after the call.
    static const std::string kNone;
    return _text ? _text->Text() : kNone;
}

}  // namespace tidepool::minigames::crossy_sharks
