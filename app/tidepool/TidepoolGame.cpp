/*
 * Runs one game from its options to an exit status. Run first answers the requests that need no
 * world, then opens storage and the output files, then the window or offscreen context, then the
 * world, and builds the start-up scene on top. The order of its locals matters: store, transcript,
 * window and offscreen context are declared before the world, so they still exist while the world
 * is torn down. The frame loop advances the world, settles whether this frame ends the run, offers
 * the frame to the screenshot, swaps the buffers and returns the status.
 */
#include "app/tidepool/TidepoolGame.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "app/tidepool/LevelTranscript.h"
#include "app/tidepool/PlayerStorage.h"
#include "app/tidepool/Screenshot.h"
#include "app/tidepool/ProgressReport.h"
#include "bots/Autoplayer.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/SettingsStore.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/core/LevelData.h"
#include "game/core/LevelManager.h"
#include "game/minigames/chicken_fight/ChickenFightPrefab.h"
#include "game/minigames/clean_the_beach/CleanTheBeachTemplate.h"
#include "game/minigames/crossy_sharks/CrossySharksTemplate.h"
#include "game/minigames/ring_stack/RingStackTemplate.h"
#include "game/minigames/hit_the_balloon/HitTheBalloonTemplate.h"
#include "game/minigames/water_ball/WaterBallTemplate.h"
#include "game/minigames/sun_bed_sorting/SunBedSortingTemplate.h"
#include "render_gl/GlError.h"
#include "render_gl/GlRenderer.h"
#include "render_gl/GlWindow.h"
#include "render_gl/OffscreenGl.h"
#include "sdk/common/SdkEnvironment.h"
#include "sdk/remote_config/JsonFileTransport.h"
#include "sdk/remote_config/RemoteConfigSource.h"
#include "services/ConveyoOptions.h"
#include "services/ConveyoSettings.h"
#include "services/ServiceAssets.h"

namespace tidepool::app {
namespace {

constexpr const char* kName = "tidepool";

// The option's source, else the environment's (TIDEPOOL_REMOTE_CONFIG and its simulation settings), else
// none: a device without network, so the game goes on at once with what it has.
std::unique_ptr<sdk::RemoteConfigTransport> RemoteConfigTransport(engine::World& world,
                                                                  const std::optional<std::string>& option,
                                                                  bool useEnvironment) {
    engine::MainThreadDispatcher& dispatcher = world.System<engine::MainThreadDispatcher>();
    const char* environment = useEnvironment ? std::getenv("TIDEPOOL_REMOTE_CONFIG") : nullptr;
    // A variable that is set but empty counts as not set.
    if (option || (environment && *environment)) {
        sdk::RemoteConfigSource source = sdk::RemoteConfigSource::FromEnvironment();
        // The option replaces just the location; the other settings read from the environment stay
        // in force, even when useEnvironment is false.
        if (option) source.location = *option;
        return source.MakeTransport(dispatcher);
    }
    sdk::JsonFileTransport::Simulation offline;
    // A transport that fails its fetches stands in for the missing network, so the caller gets a
    // transport in either case.
    offline.failEveryFetch = true;
    return std::make_unique<sdk::JsonFileTransport>(dispatcher, std::filesystem::path{}, offline);
}

std::string Describe(const LevelEventRecord& record) {
    // A record without a result is described as lost.
    std::string line = std::string(kName) + ": level " + std::to_string(record.level) + " (" + record.id +
                       ", " + record.minigame + ") " + (record.success.value_or(false) ? "won" : "lost") +
                       ", money " + std::to_string(record.money) + ", keys " + std::to_string(record.keys) +
                       ", frame " + std::to_string(record.frame);
    return line;
}

}  // namespace

TidepoolGame::TidepoolGame(AppOptions options, std::ostream& out, std::ostream& err)
    : _options(std::move(options)), _out(out), _err(err) {}

std::vector<core::MiniGameTemplateRegistration> TidepoolGame::PlayableMiniGames() {
    std::vector<core::MiniGameTemplateRegistration> miniGames;
    miniGames.push_back(minigames::crossy_sharks::CrossySharksTemplate::Registration());
    miniGames.push_back(minigames::ring_stack::RingStackTemplate());
    miniGames.push_back(minigames::chicken_fight::ChickenFightPrefab::Registration());
    miniGames.push_back(minigames::hit_the_balloon::HitTheBalloonTemplate());
    miniGames.push_back(minigames::clean_the_beach::CleanTheBeachTemplate::Registration());
    miniGames.push_back(minigames::water_ball::WaterBallTemplate());
    miniGames.push_back(minigames::sun_bed_sorting::SunBedSortingTemplate());
    return miniGames;
}

// Status 0 means the goal was met or none was set, 1 that the run ended short of it or could not
// go on, 2 that an option could not be honoured, and 130 that stop was raised, the shell's usual
// code for an interrupt (128 + 2).
int TidepoolGame::Run(const std::atomic<bool>& stop) {
    // The game's log on the error stream, its information lines only when asked for.
    struct LogToErrorStream {
        // The first local of Run and so the last destroyed: lines logged while the world and the
        // store go away still reach the error stream.
        int id;
        ~LogToErrorStream() { engine::Log::RemoveSink(id); }
    } log{engine::Log::AddSink([this](const engine::LogLine& line) {
        if (line.level != engine::LogLevel::Info || _options.verbose)
            _err << '[' << engine::ToString(line.level) << "] " << line.text << '\n';
    })};
    // Comes after the sink is in place, because ShowProgress refers its reader to the log lines
    // printed above its own message.
    if (_options.showProgress) {
        const std::optional<std::filesystem::path> folder =
            _options.dataDir ? _options.dataDir : DefaultDataFolder();
        if (!folder) {
            _err << kName << ": no data folder (HOME is not set; use --data-dir)\n";
            return 1;
        }
        return ShowProgress(*folder, _out, _err);
    }
    std::vector<core::MiniGameTemplateRegistration> miniGames = PlayableMiniGames();

    // A level played alone runs on a progress in memory and leaves the data folder alone, so that neither the
    // player's saved game nor settings kept from earlier runs come into it.
    if (_options.play) {
        std::vector<core::LevelData> table = core::LoadLevelTable(core::DefaultLevelTablePath());
        auto entry = std::find_if(table.begin(), table.end(), [this](const core::LevelData& level) {
            return level.LevelID == *_options.play;
        });
        if (entry == table.end()) {
            _err << kName << ": --play: no level " << core::ToString(*_options.play)
                 << " in the level table\n";
            return 2;
        }
        // Being in the table is not enough: the level's mini-game type must also be among the
        // registered templates, or there would be nothing to play it with.
        const bool playable = std::any_of(miniGames.begin(), miniGames.end(), [&](const auto& miniGame) {
            return miniGame.type == entry->MiniGameType;
        });
        if (!playable) {
            _err << kName << ": --play: level " << core::ToString(*_options.play) << " is "
                 << core::ToString(entry->MiniGameType) << ", which cannot be played yet\n";
            return 2;
        }
        // Must happen before the start-up scene is built, so that the scene starts with this order
        // of one level.
        core::GameConfig::SetLevelOrder(std::vector<core::LevelIDs>{*_options.play});
        // Playing alone stops after one completed level unless a count was given; the same default
        // makes a run that is cut short end with status 1.
        if (!_options.levels) _options.levels = 1;
    }

    // Stays empty for a level played alone, which PlayerStorage::Open takes as a request for
    // memory, with no problem to report.
    std::optional<std::filesystem::path> folder;
    if (!_options.play) {
        folder = _options.dataDir ? _options.dataDir : DefaultDataFolder();
        if (!folder) _err << kName << ": no data folder (HOME is not set; use --data-dir)\n";
    }
    PlayerStorage storage = PlayerStorage::Open(folder);
    if (!storage.problem.empty())
        _err << kName << ": " << storage.problem
             << "; playing on an in-memory store: progress will not be kept\n";

    std::ofstream transcript;
    if (_options.transcript) {
        // Truncates what an earlier run left. The file is opened before the window and the world,
        // so a bad path ends the run early.
        transcript.open(*_options.transcript, std::ios::trunc);
        if (!transcript) {
            _err << kName << ": --transcript: cannot write " << _options.transcript->string() << "\n";
            return 2;
        }
    }

    if (_options.screenshot) {
        std::string why;
        if (!Screenshot::CheckWritable(*_options.screenshot, why)) {
            _err << kName << ": --screenshot: " << why << "\n";
            return 2;
        }
    }
    const bool screenshot = _options.screenshot.has_value();

    std::unique_ptr<render_gl::GlWindow> window;
    if (!_options.headless) {
        std::string why;
        render_gl::WindowOptions windowOptions;
        windowOptions.title = "Tidepool";
        // A screenshot run goes at the virtual clock's pace, not the display's.
        if (screenshot) {
            windowOptions.vsync = false;
            windowOptions.targetFrameRate = 0;
        }
        // Failing to get a window is not fatal: the run goes on headless, and a screenshot run
        // then takes the offscreen path below.
        window = render_gl::GlWindow::Open(windowOptions, why);
        if (!window) _err << kName << ": no window (" << why << "); running headless\n";
    }
    if (!window && !_options.autoplay)
        _err << kName
             << ": headless and nobody plays: the game waits for taps that never come (try --autoplay)\n";
    // Without a window a screenshot is drawn offscreen, at the world's screen size (540 x 960).
    std::unique_ptr<render_gl::OffscreenGl> offscreen;
    if (screenshot && !window) {
        std::string why;
        offscreen = render_gl::OffscreenGl::Create(why);
        if (!offscreen) {
            _err << kName << ": --screenshot: no OpenGL to draw with (" << why << ")\n";
            return 2;
        }
    }

    // Real time is used just for a visible window without a screenshot; headless and screenshot
    // runs get the virtual clock. The first arm is spelled as a pointer to Clock because the two
    // arms need a common type.
    engine::World world(window && !screenshot
                            ? std::unique_ptr<engine::Clock>(std::make_unique<engine::RealClock>())
                            : std::make_unique<engine::VirtualClock>(),
                        _options.seed);
    if (window) window->PumpEvents(world);
    if (window || offscreen) {
        try {
            world.System<engine::RenderSystem>().SetRenderer(std::make_unique<render_gl::GlRenderer>(
                render_gl::GlRenderer::Options{window ? render_gl::GlRenderer::ScreenTarget::Window
                                                      : render_gl::GlRenderer::ScreenTarget::Offscreen,
                                               {}}));
        } catch (const render_gl::GlError& e) {
            // Without a screenshot there is a window that could not be drawn to, and the error
            // leaves Run; with one, it is the option that failed, hence status 2.
            if (!screenshot) throw;
            _err << kName << ": --screenshot: cannot draw (" << e.what() << ")\n";
            return 2;
        }
    }
    std::optional<Screenshot> shot;
    // Built in place, because a Screenshot cannot be copied.
    if (screenshot) shot.emplace(*_options.screenshot, _options.screenshotAt);

    // Before the start-up scene, so that it hears the first level load.
    auto& levels = world.MainScene().CreateGameObject("LevelTranscript").AddComponent<LevelTranscript>();
    levels.AddListener([&](const LevelEventRecord& record) {
        // Flushed record by record, so a run that is killed leaves the lines written so far.
        if (transcript.is_open()) transcript << record.ToJsonLine() << '\n' << std::flush;
        if (record.event == "completed") _out << Describe(record) << std::endl;
    });

    core::StartupSceneOptions startup;
    startup.services = services::ConveyoOptions::FromSettings(
        services::ConveyoSettings::Load(services::ServiceAssets::DefaultFolder() / "conveyo_settings.json"));
    // Left unset, the option keeps the value from the settings file.
    if (_options.developmentServices) startup.services.developmentServices = *_options.developmentServices;
    // The same seed goes to the world, the development services, the ads and the bots, so one
    // option governs them all.
    startup.services.developmentSeed = _options.seed;
    startup.services.sdk =
        storage.dataFolder ? sdk::SdkEnvironment::Load(*storage.dataFolder) : sdk::SdkEnvironment{};
    startup.services.sdk.ads.seed = _options.seed;
    // A level played alone keeps its one-level order: no remote settings replace it.
    startup.remoteConfigTransport = RemoteConfigTransport(world, _options.remoteConfig, !_options.play);
    // The list is given away here; the checks for a level played alone had to come earlier.
    startup.miniGames = std::move(miniGames);
    const core::StartupScene scene = core::BuildStartupScene(world, *storage.store, std::move(startup));

    if (_options.autoplay)
        world.MainScene()
            .CreateGameObject("Autoplayer")
            .AddComponent<bots::Autoplayer>(_options.bot, _options.seed);

    _out << kName << ": " << (window ? "window" : "headless") << (_options.autoplay ? ", bots playing (" : "")
         << (_options.autoplay ? std::string(bots::ToString(_options.bot)) + ")" : std::string())
         << (storage.dataFolder ? ", data in " + storage.dataFolder->string()
                                : std::string(", progress in memory"))
         << std::endl;

    // A level-end shot takes over the end of the run. With a count of 1, the completed level alone
    // would stop the loop before the popup has come to rest, so the count is ignored below.
    const bool shotEndsTheRun = shot && shot->Moment() == AppOptions::ScreenshotMoment::LevelEnd;
    for (;;) {
        // Looked at between frames, so a frame that has begun is finished first.
        if (stop) return 130;
        if (window && !window->PumpEvents(world)) break;
        world.Frame();
        // The status this frame ends the run with, if it does.
        std::optional<int> status;
        if (_options.levels && levels.CompletedLevels() >= *_options.levels && !shotEndsTheRun) status = 0;
        // Running out of frames is a failure when something else was awaited: a limit of 600 with
        // one of two levels completed gives 1, a limit of 600 alone gives 0. A level goal met in
        // this same frame has already set 0 and is kept.
        if (!status && _options.frames && world.Time().FrameCount() >= *_options.frames)
            status = shotEndsTheRun || _options.levels ? 1 : 0;
        // An empty list means something only after the managers are initialized; before that the
        // levels may simply not be there yet.
        if (scene.gameManager->ManagersInitialized() && scene.levelManager->Levels().empty()) {
            _err << kName << ": no playable level in the level order\n";
            status = 1;
        }
        // Asked once the status is settled, because a last-frame shot is due exactly when this
        // frame ends the run.
        if (shot && shot->Due(world.Time().FrameCount(), status.has_value())) {
            std::string why;
            if (!shot->Take(world, why)) {
                _err << kName << ": --screenshot: " << why << "\n";
                return 2;
            }
            _out << kName << ": screenshot of frame " << world.Time().FrameCount() << " in "
                 << shot->Path().string() << std::endl;
            // Overrides a frame limit reached in this very frame: the shot was the goal, and it is
            // there.
            if (shotEndsTheRun) status = 0;
        }
        if (window) window->SwapBuffers();
        if (status) {
            if (_lastFrameObserver) _lastFrameObserver(world);
            // A last-frame shot was taken just above, so the one that can be missing here is a
            // level-end shot.
            if (shot && !shot->Taken())
                _err << kName << ": --screenshot: the run ended before a level-end popup came up\n";
            return *status;
        }
    }
    // Reached just by closing the window; the other ends of the run return from inside the loop.
    if (_lastFrameObserver) _lastFrameObserver(world);
    if (shot && !shot->Taken()) _err << kName << ": --screenshot: no shot, the window was closed\n";
    // Closing the window is a normal end unless a number of levels was asked for, as it is by
    // default for a level played alone.
    return _options.levels ? 1 : 0;
}

}  // namespace tidepool::app
