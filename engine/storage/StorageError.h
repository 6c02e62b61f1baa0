#pragma once

#include <stdexcept>
#include <string>

namespace tidepool::engine {

// Thrown when the settings store cannot be opened at all (folder missing and not creatable, not writable,
// file locked or unreadable). Failing loudly at start-up beats a game that silently forgets every setting
// later.
class StorageError : public std::runtime_error {
public:
    explicit StorageError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tidepool::engine
