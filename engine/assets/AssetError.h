#pragma once

#include <stdexcept>
#include <string>

namespace tidepool::engine {

// Bad authored content. The message names the file and, where there is one, the field.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tidepool::engine
