/*
 * Moves the environment to the heap, then builds the SDK objects of one game from the world and
 * that environment.
 */
#include "sdk/common/SdkSuite.h"

namespace tidepool::sdk {

// Members initialise in declaration order: _environment has to come before the members built from
// *_environment, and _consent before _ads, which receives it.
SdkSuite::SdkSuite(engine::World& world, SdkEnvironment environment)
    : _environment(std::make_unique<SdkEnvironment>(std::move(environment))),
      _consent(world, *_environment),
      _ads(world, *_environment, _consent),
      _gameAnalytics(world, *_environment),
      _firebaseAnalytics(world, *_environment),
      _facebook(world, *_environment),
      _attribution(world, *_environment),
      _firebase(world, *_environment),
      _crashlytics(world, *_environment),
      _gameService(world, *_environment),
      _share(world, *_environment),
      _store(world, *_environment) {}

}  // namespace tidepool::sdk
