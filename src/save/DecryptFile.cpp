/*
 * Reads the save, decrypts it through DataSerializer and writes the plain text beside it. Each
 * step throws on failure, so the copy is written only after a decryption that succeeded.
 */
#include "save/DecryptFile.h"

#include <cstring>

#include "engine/AtomicFile.h"
#include "engine/FileOps.h"
#include "engine/Platform.h"
#include "save/DataSerializer.h"
#include "save/RecordText.h"
#include "save/SaveSettings.h"

namespace tw {

const std::string DecryptFile::ENCRYPTED_KEY = save_settings::kKeyText;

std::string DecryptFile::Decrypt() {
    const std::string folder = Platform::DataFolder();
    std::string soup;
    if (int rc = FileOps::Current().ReadAll(folder + "/Tarnwhistle.dat", soup); rc != 0) {
        throw SaveDataError(std::string("Tarnwhistle.dat could not be read: ") + std::strerror(rc));
    }
    const std::string text = DataSerializer::decrypt(soup, ENCRYPTED_KEY);
    std::string error;
    if (!AtomicFile::Write(folder + "/TarnwhistleDecrypted.dat", text, &error)) {
        throw SaveDataError("TarnwhistleDecrypted.dat could not be written: " + error);
    }
    // When the text has no zero byte, find gives npos and substr returns all of it.
    return text.substr(0, text.find('\0'));
}

}  // namespace tw
