/*
 * Decrypts the save in the data folder, writes the result beside it and returns the text; a failed
 * read or write throws SaveDataError with the reason.
 */
#include "save/DecryptFile.h"

#include <cstring>

#include "engine/AtomicFile.h"
#include "engine/FileOps.h"
#include "engine/Platform.h"
#include "engine/SafeFile.h"
#include "save/DataSerializer.h"
#include "save/RecordText.h"
#include "save/SaveSettings.h"

namespace tw {

const std::string DecryptFile::ENCRYPTED_KEY = save_settings::kKeyText;

std::string DecryptFile::Decrypt() {
    const std::string folder = Platform::DataFolder();
    std::string soup;
    // The size cap bounds what is read into memory; nonzero codes are either SafeFile's own or
    // errno values.
    if (int rc = FileOps::Current().ReadAll(folder + "/Tarnwhistle.dat", soup, AtomicFile::kStoredFileCap); rc != 0) {
        const std::string why = rc == SafeFile::kNotAFile   ? "it is not a plain file"
                                : rc == SafeFile::kTooLarge ? "it is too large to be a save"
                                                            : std::strerror(rc);
        throw SaveDataError("Tarnwhistle.dat could not be read: " + why);
    }
    const std::string text = DataSerializer::decrypt(soup, ENCRYPTED_KEY);
    std::string error;
    if (!AtomicFile::Write(folder + "/TarnwhistleDecrypted.dat", text, &error)) {
        throw SaveDataError("TarnwhistleDecrypted.dat could not be written: " + error);
    }
    // The written file keeps the padding zeros, while the caller's text ends before the first
    // zero, or is whole when there is none.
    return text.substr(0, text.find('\0'));
}

}  // namespace tw
