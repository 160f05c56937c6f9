#pragma once

namespace tw {

class HouseRewardCard;
class Scene;

/// Builds the long-lived singletons that every run needs before any other scene: the games-service
/// sign-in (which loads the progress), the focus saver, the localization manager with its six language
/// files, the character roster (built after the load, since its lists come from the record), the audio
/// manager and the statistics manager. The "Loading" scene starts with them;
/// a launch or a test that starts in another scene builds them first, the same way.
/// With `readTexts` the language files are read as soon as the objects wake; the loading screen passes
/// false, since its start-up reads them itself once the sign-in has finished.
void BuildPersistentObjects(Scene& scene, bool readTexts = true);

/// The house reward card and its screen (hidden until a rewarded advert is asked for), one of the
/// long-lived objects.
HouseRewardCard& BuildHouseRewardCard(Scene& scene);

}  // namespace tw
