/*
 * Turns the command line into exactly one job and returns that job's exit code. The order of the
 * checks matters: jobs that need no data folder come first, then the folder is chosen, and only
 * the save loop and the game itself go on to claim it.
 */
#include <cstdio>
#include <exception>
#include <string>

#include "app/CommandLine.h"
#include "app/DataFolderClaim.h"
#include "app/GameRunner.h"
#include "app/SaveLoop.h"
#include "app/VerifyRun.h"
#include "engine/Platform.h"
#include "save/DecryptFile.h"

namespace {

// The decrypted text goes to stdout and messages go to stderr, so the output can be piped without
// them mixing in.
int DecryptSave() {
    try {
        std::string text = tw::DecryptFile::Decrypt();
        std::printf("%s\n", text.c_str());
        std::fprintf(stderr, "tarnwhistle: wrote %s/TarnwhistleDecrypted.dat\n", tw::Platform::DataFolder().c_str());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tarnwhistle: cannot decrypt the save file: %s\n", error.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    tw::ParseResult parsed = tw::CommandLine::Parse(argc, argv);
    if (!parsed) {
        std::fprintf(stderr, "tarnwhistle: %s\n\n%s", parsed.error.c_str(), tw::CommandLine::UsageText().c_str());
        return 2;
    }
    const tw::CommandLine& options = *parsed.options;
    if (options.help) {
        std::printf("%s", tw::CommandLine::UsageText().c_str());
        return 0;
    }
    if (options.version) {
        std::printf("Tarnwhistle %s\n", tw::Platform::VersionText().c_str());
        return 0;
    }
    // Before the data folder: a verification reads and writes nothing of the player's.
    if (!options.verifyRun.empty()) return tw::VerifyRunFile(options.verifyRun);
    // Must come before DecryptSave and the claim, which both depend on the folder chosen here.
    if (!options.dataDir.empty()) tw::Platform::SetDataFolder(options.dataDir);
    if (options.decryptSave) return DecryptSave();
    // A nonzero result is itself the exit code, and neither saving mode starts after it.
    if (int refused = tw::DataFolderClaim::Claim(options.headless || options.saveLoop); refused != 0) return refused;
    if (options.saveLoop) return tw::RunSaveLoop();
    return tw::RunGame(options);
}
