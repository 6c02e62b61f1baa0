/*
 * Reads the level table from JSON into LevelData records, in file order, checking each entry
 * before it is added. Names are turned into enum values first, then compared with each other and
 * with the identifiers already seen. The checks rely on Fail not returning, because the lines
 * after them dereference the parsed values.
 */
#include "game/core/LevelData.h"

#include <set>

#include "engine/assets/Assets.h"
#include "engine/assets/JsonField.h"

namespace tidepool::core {

std::filesystem::path DefaultLevelTablePath() {
    return engine::Assets::Path("levels/levels.json");
}

std::vector<LevelData> LoadLevelTable(const std::filesystem::path& file) {
    const engine::JsonField root = engine::LoadJsonFile(file);
    std::vector<LevelData> levels;
    std::set<LevelIDs> seen;
    for (const engine::JsonField& entry : root["levels"].Items()) {
        LevelData level;
        level.levelName = entry.GetString("name", "");
        const engine::JsonField idField = entry["levelId"];
        const auto id = ParseLevelID(idField.AsString());
        if (!id) idField.Fail("not a level identifier (a capital A to Y and a small a to z)");
        const engine::JsonField typeField = entry["miniGameType"];
        const auto type = ParseMiniGameType(typeField.AsString());
        if (!type) typeField.Fail("not a mini-game type");
        // An entry with "Ea" and CrossySharks fails here, E against A. Indexing the name is valid
        // because an identifier that came through ParseLevelID has two letters.
        if (ToString(*id)[0] != LevelLetterOf(*type))
            idField.Fail("the capital letter must name the mini-game: " + std::string(ToString(*type)) +
                         " levels start with " + std::string(1, LevelLetterOf(*type)));
        // insert reports false in second when the identifier is already in the set.
        if (!seen.insert(*id).second) idField.Fail("authored twice");
        const engine::JsonField variantField = entry["miniGameLevel"];
        level.MiniGameLevel = variantField.AsInt();
        if (level.MiniGameLevel < 0) variantField.Fail("must be 0 or more");
        level.LevelID = *id;
        level.MiniGameType = *type;
        levels.push_back(std::move(level));
    }
    return levels;
}

}  // namespace tidepool::core
