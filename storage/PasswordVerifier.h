#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrava {

/// Cost of one password check.
struct Argon2Parameters
{
    std::uint32_t timeCost = 3;
    std::uint32_t memoryKiB = 64 * 1024;
    std::uint32_t lanes = 1;

    /// The costs every database uses (about a quarter of a second per check).
    static Argon2Parameters standard() { return {}; }
};

/// The database password as the account file header stores it: never the password itself but
/// "$A" followed by base64url of an 8-byte random salt and a 16-byte Argon2id hash of the
/// password in upper case (34 characters). Older files may hold the password as text (bit 7
/// possibly set); such a field is still accepted.
class PasswordVerifier
{
public:
    static constexpr std::size_t kFieldSize = 35;
    static constexpr std::size_t kSaltSize = 8;
    static constexpr std::size_t kHashSize = 16;
    static constexpr std::size_t kTextSize = 34;

    explicit PasswordVerifier(Argon2Parameters parameters = Argon2Parameters::standard())
        : m_parameters(parameters)
    {
    }

    /// The verifier of the password; none when no random salt or hash could be made.
    std::optional<std::string> make(std::string_view password) const;
    /// Stores the verifier of the password in the field ("" clears it); false on failure.
    bool store(std::string_view password, char (&field)[kFieldSize]) const;
    /// Whether the typed text is the password the field stands for (case is ignored).
    bool matches(std::string_view typed, const char (&field)[kFieldSize]) const;

    /// True when the field holds a verifier rather than a password stored as text.
    static bool isVerifier(std::string_view stored);
    /// True when the field holds any password.
    static bool hasPassword(const char (&field)[kFieldSize]) { return field[0] != 0; }

private:
    bool hash(std::string_view password, const std::uint8_t* salt, std::uint8_t* out) const;

    Argon2Parameters m_parameters;
};

} // namespace kestrava
