#pragma once
#include <string>

#include "save/GameProgressV1.h"

namespace tw {

/// The live progress record: the earlier shape plus the version of the app that last saved it.
class GameProgress : public GameProgressV1 {
public:
    std::string appVersion = "1.0.0";
    /// The records of the other modes (Rush, the daily climb) and the daily gift's row, as one JSON
    /// text that progression reads; kept out of the file while empty, so older records read and write
    /// as before.
    std::string Modes;

    /// The 46 base fields in a new GameProgressV1, sharing this record's lists and map (a shallow
    /// copy); used to recompute the digest the earlier release wrote.
    GameProgressV1 V1copy() const;
};

}  // namespace tw
