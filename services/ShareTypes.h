#pragma once

namespace tidepool::services {

// Where a share goes inside each network; CHOOSER lets the system chooser decide.
enum class InstagramShareType { CHOOSER = 0, FEED = 1, STORY = 2 };
enum class TwitterShareType { CHOOSER = 0, TWEET = 1, DM = 2 };
enum class FacebookShareType { CHOOSER = 0, POST = 1, STORY = 2 };

}  // namespace tidepool::services
