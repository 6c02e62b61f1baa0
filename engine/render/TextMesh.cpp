/*
 * Keeps the text in its world's render lists only while it is enabled.
 */
#include "engine/render/TextMesh.h"

#include "engine/render/RenderSystem.h"

namespace tidepool::engine {

void TextMesh::OnEnable() {
    RenderSystem::Track(*this, true);
}
void TextMesh::OnDisable() {
    RenderSystem::Track(*this, false);
}

}  // namespace tidepool::engine
