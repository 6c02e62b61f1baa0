/*
 * Turns the layout file into a content object and works out where each place stands. The look is
 * read first, then the beds, then each level against those beds, so a level can be refused when
 * they could not hold its sorted items. Places are numbered straight through the beds in file
 * order; level entries, BedOf and PlacePosition share that numbering. The code after a check
 * relies on Fail not returning.
 */
#include "game/minigames/sun_bed_sorting/SunBedSortingContent.h"

#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/JsonField.h"
#include "engine/math/Mathf.h"

namespace tidepool::minigames::sun_bed_sorting {
namespace {

// The struct's own defaults are passed as fallbacks, so the starting values in SunBedSortingLook
// matter here; camera position, camera rotation and the item colours are read without one.
SunBedSortingLook LoadLook(const engine::JsonField& field) {
    SunBedSortingLook look;
    const engine::JsonField camera = field["camera"];
    look.cameraPosition = camera["position"].AsVector3();
    look.cameraRotation = camera["rotation"].AsVector3();
    look.fieldOfView = camera.GetPositiveFloat("fieldOfView", look.fieldOfView);
    look.background = camera.GetColor("background", look.background);

    look.sandColor = field.GetColor("sandColor", look.sandColor);
    look.seaColor = field.GetColor("seaColor", look.seaColor);
    look.bedFrameColor = field.GetColor("bedFrameColor", look.bedFrameColor);
    look.bedCushionColor = field.GetColor("bedCushionColor", look.bedCushionColor);
    look.parasolPoleColor = field.GetColor("parasolPoleColor", look.parasolPoleColor);
    look.parasolColor = field.GetColor("parasolColor", look.parasolColor);
    const engine::JsonField colors = field["itemColors"];
    // The enum value serves as array index and, through its name, as the key in the file: 0 reads
    // Red, 2 reads Green. Empty, 3, lies past the bound and has no colour.
    for (int i = 0; i < kObjectColorCount; ++i)
        look.itemColors[static_cast<size_t>(i)] =
            colors[kObjectToSortTypeNames.Name(static_cast<ObjectToSortType>(i))].AsColor();
    look.ghostColor = field.GetColor("ghostColor", look.ghostColor);
    look.ghostPlaceColor = field.GetColor("ghostPlaceColor", look.ghostPlaceColor);

    look.placeSpacing = field.GetPositiveFloat("placeSpacing", look.placeSpacing);
    look.bedWidth = field.GetPositiveFloat("bedWidth", look.bedWidth);
    look.bedHeight = field.GetPositiveFloat("bedHeight", look.bedHeight);
    look.itemSize = field.GetPositiveFloat("itemSize", look.itemSize);
    look.placeTriggerSize = field.GetPositiveFloat("placeTriggerSize", look.placeTriggerSize);
    if (look.placeTriggerSize >= look.itemSize)
        field["placeTriggerSize"].Fail(
            "must be less than itemSize: a press would find the place, not the item");
    // Leaving one place before touching the next keeps the place-taking to one place at a time.
    if (look.itemSize + look.placeTriggerSize >= 2 * look.placeSpacing)
        field["itemSize"].Fail("too big for placeSpacing: an item would touch two places at once");
    if (auto parasols = field.Optional("parasols"))
        for (const engine::JsonField& parasol : parasols->Items())
            look.parasols.push_back(parasol.AsVector3());
    return look;
}

std::vector<SunBedLayout> LoadBeds(const engine::JsonField& field) {
    std::vector<SunBedLayout> beds;
    int places = 0;
    for (const engine::JsonField& item : field.Items()) {
        SunBedLayout bed;
        bed.position = item["position"].AsVector3();
        bed.yaw = item.GetFloat("yaw", bed.yaw);
        bed.places = item.GetInt("places", bed.places);
        // Tested per bed, since the sum alone would let beds of 13 and -1 places pass as 12.
        if (bed.places < 1) item["places"].Fail("must be 1 or more");
        places += bed.places;
        beds.push_back(bed);
    }
    if (places != kPlaceCount)
        field.Fail("the beds hold " + std::to_string(places) + " places; a level has " +
                   std::to_string(kPlaceCount));
    return beds;
}

SunBedSortingLevel LoadLevel(const engine::JsonField& field, const std::vector<SunBedLayout>& beds) {
    SunBedSortingLevel level;
    level.name = field.GetString("name", "");
    const engine::JsonField objects = field["levelObjects"];
    const std::vector<engine::JsonField> items = objects.Items();
    // The count has to be right before the loop, which writes into an array of exactly kPlaceCount
    // entries.
    if (items.size() != static_cast<size_t>(kPlaceCount))
        objects.Fail("needs " + std::to_string(kPlaceCount) + " entries, one per place");
    std::array<int, kObjectColorCount + 1> counts{};
    for (size_t i = 0; i < items.size(); ++i) {
        const auto type = kObjectToSortTypeNames.Parse(items[i].AsString());
        if (!type) items[i].Fail("not an item (Red, Blue, Green or Empty)");
        level.levelObjects[i] = *type;
        ++counts[static_cast<size_t>(*type)];
    }
    // Six red and three blue items make three triples, two red and one blue; four red items are
    // refused, as one would be left over.
    int triples = 0;
    for (int color = 0; color < kObjectColorCount; ++color) {
        if (counts[static_cast<size_t>(color)] % kItemsPerGroup != 0)
            objects.Fail("cannot be won: " +
                         std::string(kObjectToSortTypeNames.Name(static_cast<ObjectToSortType>(color))) +
                         " items must come in threes");
        triples += counts[static_cast<size_t>(color)] / kItemsPerGroup;
    }
    // A done bed holds a single colour, so each triple needs a bed of its own: a bed of six places
    // still counts once, a bed of two not at all.
    int roomyBeds = 0;
    for (const SunBedLayout& bed : beds) roomyBeds += bed.places >= kItemsPerGroup ? 1 : 0;
    if (triples > roomyBeds) objects.Fail("cannot be won: more threes of a colour than beds to hold them");
    // Items move only into places without an item, so a full level would leave every item where it
    // is.
    if (counts[static_cast<size_t>(ObjectToSortType::Empty)] == 0)
        objects.Fail("cannot be won: no free place to move an item into");
    return level;
}

}  // namespace

// Walks the beds with first as the number of the current bed's first place. With beds of 3, 4 and
// 5 places, place 5 is not below 3 but is below 3 + 4, so it gives bed 1, index 2. A place past
// the last bed gives -1 for both.
std::pair<int, int> SunBedSortingContent::BedOf(int place) const {
    int first = 0;
    for (size_t bed = 0; bed < beds.size(); ++bed) {
        if (place < first + beds[bed].places) return {static_cast<int>(bed), place - first};
        first += beds[bed].places;
    }
    return {-1, -1};
}

engine::Vector3 SunBedSortingContent::PlacePosition(int place) const {
    const auto [bedIndex, onBed] = BedOf(place);
    if (bedIndex < 0) return engine::Vector3{0};
    const SunBedLayout& bed = beds[static_cast<size_t>(bedIndex)];
    // Centres the row on the bed: three places at spacing 1 lie at -1, 0 and 1, four at -1.5,
    // -0.5, 0.5 and 1.5.
    const float along =
        (static_cast<float>(onBed) - static_cast<float>(bed.places - 1) * 0.5f) * look.placeSpacing;
    // The offset is turned before the bed's position is added, so the yaw swings the row about the
    // bed itself and not about the root.
    return bed.position + engine::Quat::Euler(0, bed.yaw, 0) * engine::Vector3{along, look.bedHeight, 0};
}

SunBedSortingContent SunBedSortingContent::FromJson(const engine::JsonField& root) {
    SunBedSortingContent content;
    content.look = LoadLook(root["look"]);
    if (auto lighting = root.Optional("lighting"))
        content.lighting = core::LightAndShadowSettings::FromJson(*lighting);
    const engine::JsonField follow = root["positionSetType"];
    const auto type = kPositionSetTypeNames.Parse(follow.AsString());
    if (!type) follow.Fail("not a follow mode (StaticY, StaticZ or Free)");
    content.positionSetType = *type;
    content.beds = LoadBeds(root["beds"]);
    const engine::JsonField levels = root["levels"];
    for (const engine::JsonField& level : levels.Items())
        content.levels.push_back(LoadLevel(level, content.beds));
    if (content.levels.empty()) levels.Fail("needs at least one level");
    return content;
}

SunBedSortingContent SunBedSortingContent::Load(const std::filesystem::path& file) {
    return FromJson(engine::LoadJsonFile(file));
}

std::filesystem::path SunBedSortingContent::DefaultPath() {
    return engine::Assets::Path("minigames/sun_bed_sorting/layouts.json");
}

}  // namespace tidepool::minigames::sun_bed_sorting
