/*
 * Reads the layer's switches from a JSON file over the built-in values, each of which is also
 * passed as the fallback for its key.
 */
#include "services/ConveyoSettings.h"

#include "engine/assets/JsonField.h"
#include "engine/log/Log.h"

namespace tidepool::services {

ConveyoSettings ConveyoSettings::Load(const std::filesystem::path& file) {
    ConveyoSettings settings;
    if (!std::filesystem::exists(file)) return settings;
    try {
        const auto json = engine::LoadJsonFile(file);
        settings.logging = json.GetBool("logging", settings.logging);
        settings.production = json.GetBool("production", settings.production);
    } catch (const engine::AssetError& error) {
        engine::Log::Error(std::string("Conveyo -> ") + error.what() + "; built-in settings used");
        // Drops a half-read result: logging may already hold the file's value when reading
        // production throws.
        settings = ConveyoSettings();
    }
    return settings;
}

}  // namespace tidepool::services
