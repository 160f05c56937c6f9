#pragma once

namespace tw {

class ArtCache;

/// Starts drawing, on worker threads, the pictures every launch needs before its menu: each
/// character's sticker with its background, burst and shape. A level theme is drawn once it is chosen,
/// not here. A data file that cannot be read is skipped here (its loader reports it).
void DrawLaunchArtAhead(ArtCache& cache);

}  // namespace tw
