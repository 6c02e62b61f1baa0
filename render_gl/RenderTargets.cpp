/*
 * Keeps one framebuffer per render texture in use, plus one for the offscreen screen, and remakes
 * it when the wanted size changes. For and Screen make targets on demand through Make, Find only
 * looks, and Sweep drops entries whose texture is gone or no longer created. Target is a plain
 * bundle of OpenGL names with no destructor, so copying one copies no picture and its objects go
 * away only through Free. All but Find need a current OpenGL context.
 */
#include "render_gl/RenderTargets.h"

#include <algorithm>

#include "render_gl/GlError.h"

namespace tidepool::render_gl {

RenderTargets::~RenderTargets() {
    for (Entry& entry : _entries) Free(entry.target);
    Free(_screen);
}

RenderTargets::Target RenderTargets::Make(int width, int height, int depthBits, bool depthOnly) {
    Target target;
    // A zero-sized attachment would make the framebuffer incomplete, so sides are at least 1. For
    // and Screen compare against the same clamped size; otherwise a 0 x 0 texture, stored as 1 x
    // 1, would be remade on every call.
    target.width = std::max(width, 1);
    target.height = std::max(height, 1);
    target.hasColor = !depthOnly;
    // A target may be made in the middle of a frame, so the caller's framebuffer is remembered and
    // bound again below.
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    if (depthOnly) {
        glGenTextures(1, &target.depth);
        glBindTexture(GL_TEXTURE_2D, target.depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, target.width, target.height, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, target.depth, 0);
        // There is no colour attachment to draw to or read from, and naming one could leave the
        // framebuffer incomplete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        target.color = target.depth;
    } else {
        glGenTextures(1, &target.color);
        glBindTexture(GL_TEXTURE_2D, target.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width, target.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
        if (depthBits > 0) {
            // One depth format for every request: 24 bits is what any driver has, and more than 16 never
            // hurts.
            glGenRenderbuffers(1, &target.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.width, target.height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
        }
    }
    // Applies to whichever texture was bound above. The default minifying filter expects mipmaps,
    // and with level 0 alone the texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        // New storage has undefined contents. The scissor test and the write masks also limit
        // glClear, so they are opened first; these settings stay changed after the return.
        glClearColor(0, 0, 0, 0);
        glClearDepth(1);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClear((depthOnly ? 0u : GL_COLOR_BUFFER_BIT) | (target.depth ? GL_DEPTH_BUFFER_BIT : 0u));
    }
    // Restored before the throw, so a failure also leaves the caller's framebuffer bound.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Free(target);
        throw GlError("a " + std::to_string(width) + " x " + std::to_string(height) +
                      " render target is not supported by this OpenGL driver");
    }
    return target;
}

void RenderTargets::Free(Target& target) {
    if (target.framebuffer) glDeleteFramebuffers(1, &target.framebuffer);
    // In a depth-only target color is the same name as depth, so it is left to the branch below,
    // which deletes it once as a texture.
    if (target.hasColor && target.color) glDeleteTextures(1, &target.color);
    if (target.depth) {
        if (target.hasColor)
            glDeleteRenderbuffers(1, &target.depth);
        else
            glDeleteTextures(1, &target.depth);
    }
    // Zeroed names make a second Free, or one on a target never made, do nothing.
    target = {};
}

void RenderTargets::ApplyFilter(const Target& target, engine::FilterMode filter) {
    const GLint mode = filter == engine::FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glBindTexture(GL_TEXTURE_2D, target.color);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mode);
}

const RenderTargets::Target* RenderTargets::Find(const engine::RenderTexture& texture) const {
    for (const Entry& entry : _entries)
        if (entry.key == &texture && entry.texture.get() == &texture) return &entry.target;
    return nullptr;
}

// The reference points into _entries, so it holds only until a later call to For or Sweep adds or
// removes an entry.
const RenderTargets::Target& RenderTargets::For(engine::RenderTexture& texture) {
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& entry) {
        return entry.key == &texture && entry.texture.get() == &texture;
    });
    if (it == _entries.end() || it->target.width != std::max(texture.Width(), 1) ||
        it->target.height != std::max(texture.Height(), 1)) {
        // The old entry goes before the new target is made, so if Make throws, no entry with freed
        // names stays behind.
        if (it != _entries.end()) {
            Free(it->target);
            _entries.erase(it);
        }
        Entry entry;
        entry.key = &texture;
        entry.texture = engine::Ref<engine::RenderTexture>(&texture);
        entry.target = Make(texture.Width(), texture.Height(), texture.DepthBits(),
                            texture.Format() == engine::RenderTextureFormat::Depth);
        entry.filter = texture.Filter();
        ApplyFilter(entry.target, entry.filter);
        _entries.push_back(entry);
        return _entries.back().target;
    }
    if (it->filter != texture.Filter()) {
        it->filter = texture.Filter();
        ApplyFilter(it->target, it->filter);
    }
    return it->target;
}

const RenderTargets::Target& RenderTargets::Screen(int width, int height) {
    // A framebuffer of 0 means the screen target has not been made yet, or that the last attempt
    // threw after the old one was freed.
    if (_screen.framebuffer == 0 || _screen.width != std::max(width, 1) ||
        _screen.height != std::max(height, 1)) {
        Free(_screen);
        _screen = Make(width, height, 24, false);
    }
    return _screen;
}

void RenderTargets::Sweep() {
    // Erasing an entry does not release its OpenGL objects, so the predicate frees them while it
    // still has the entry.
    std::erase_if(_entries, [](Entry& entry) {
        // An entry whose texture died may share its address with a new texture; the dead Ref tells them
        // apart.
        const engine::RenderTexture* alive = entry.texture.get();
        if (alive && alive->IsCreated()) return false;
        Free(entry.target);
        return true;
    });
}

}  // namespace tidepool::render_gl
