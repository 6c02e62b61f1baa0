#pragma once

#include <memory>

namespace tidepool::engine {

// Shared with every Ref to an object; flips to false when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

// Base of everything a Ref can point at: game objects and their components.
class Object {
public:
    Object() : _token(std::make_shared<LifeToken>()) {}
    virtual ~Object() { _token->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<const LifeToken>& Token() const { return _constToken; }

private:
    std::shared_ptr<LifeToken> _token;
    std::shared_ptr<const LifeToken> _constToken{_token};
};

}  // namespace tidepool::engine
