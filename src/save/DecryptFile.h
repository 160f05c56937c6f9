#pragma once
#include <string>

namespace tw {

/// The developer decryption tool (`tarnwhistle --decrypt-save`): reads "Tarnwhistle.dat" of the
/// data folder and writes its decrypted text, padding zeros included, to "TarnwhistleDecrypted.dat"
/// beside it. It does not check the digest.
class DecryptFile {
public:
    /// The same key text as the save codec.
    static const std::string ENCRYPTED_KEY;

    /// Returns the decrypted text without its padding, for printing. Throws SaveDataError when the
    /// save file is missing, cannot be read or does not decrypt, or the copy cannot be written, and
    /// std::invalid_argument ("cipherText") when it is empty.
    static std::string Decrypt();
};

}  // namespace tw
