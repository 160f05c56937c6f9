#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tw {

/// The player's Ed25519 key for the online board: made once, kept in the data folder (mode 0600,
/// written crash-safe), and used to sign every run and ticket request, so the board knows a run came
/// whole from the player who registered the key.
class BoardSigner {
public:
    /// Reads the key at `path`, or makes and stores a new one when there is none. Nothing when the file
    /// is damaged (it is set aside) and a new one cannot be written either.
    static std::optional<BoardSigner> LoadOrCreate(const std::string& path, std::string* error = nullptr);
    /// A signer of a known 32-byte private seed (tests).
    static std::optional<BoardSigner> FromSeed(std::string_view seed);

    /// The raw 32-byte public key, in standard base64.
    std::string PublicKeyBase64() const;
    /// The Ed25519 signature of `message`, in standard base64.
    std::string Sign(std::string_view message) const;
    /// Whether `signatureBase64` is a signature of `message` by `publicKeyBase64`.
    static bool Verify(std::string_view publicKeyBase64, std::string_view message, std::string_view signatureBase64);

    static std::string Base64(std::string_view bytes);
    static std::optional<std::string> FromBase64(std::string_view text);

private:
    explicit BoardSigner(std::string seed) : m_seed(std::move(seed)) {}
    std::string m_seed;  ///< the 32-byte private seed
};

}  // namespace tw
