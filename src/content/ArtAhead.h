#pragma once

namespace tw {

class ArtCache;

/// Starts drawing, on worker threads, the pictures every launch needs before its menu: each
/// collection's sticker background and burst, and each shape. A sticker is drawn when a screen shows
/// it, a level theme once it is chosen, not here. A data file that cannot be read is skipped here (its loader reports it).
void DrawLaunchArtAhead(ArtCache& cache);

}  // namespace tw
