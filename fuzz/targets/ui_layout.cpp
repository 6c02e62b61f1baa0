// A UI layout (assets/ui/*.json, assets/meta/chest_room_ui.json), loaded and built into a scene; animator
// controllers it names come from the shipped assets.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "fuzz/FuzzInput.h"
#include "game/ui/UILayout.h"

using namespace tidepool;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // One world for every input; each build goes under its own parent, destroyed after it.
    static engine::World& world = *new engine::World();  // never destroyed: it lives as long as the process
    engine::Scene& scene = world.MainScene();
    engine::GameObject& parent = scene.CreateGameObject("Layouts");
    // An absolute path is taken as it is, not under the assets folder.
    fuzz::LoadAuthoredFile(data, size, "layout.json", [&](const std::filesystem::path& file) {
        const ui::UILayout layout(file.string());
        layout.Build(scene, &parent.transform());
    });
    scene.Destroy(parent);
    world.Frame();
    return 0;
}
