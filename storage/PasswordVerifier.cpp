/*
 * Turns a password into a salted Argon2id verifier in text form and checks typed text against a
 * stored field. make draws the salt, has hash put its result right behind it and encodes both as
 * one block, which store copies into the header field. matches goes the other way: it decodes the
 * block, hashes the typed text with the stored salt and compares the results, or compares
 * character by character when the field holds plain text.
 */
#include "PasswordVerifier.h"

#include <argon2.h>
#include <cstring>
#include <string.h>
#include <sys/random.h>

namespace kestrava {

namespace {

    constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    constexpr std::string_view kPrefix = "$A";

    int alphabetIndex(char c)
    {
        // strchr also finds the terminating zero, which would give index 64, so a zero character
        // is ruled out separately.
        const char* p = std::strchr(kAlphabet, c);
        return (c != 0 && p) ? int(p - kAlphabet) : -1;
    }

    /// Base64url without padding; 24 bytes give 32 characters.
    std::string encode(const std::uint8_t* data, std::size_t size)
    {
        std::string text;
        for (std::size_t i = 0; i < size; i += 3) {
            std::uint32_t chunk = std::uint32_t(data[i]) << 16;
            if (i + 1 < size)
                chunk |= std::uint32_t(data[i + 1]) << 8;
            if (i + 2 < size)
                chunk |= data[i + 2];
            // A last group of one byte gives 4 / 3 + 1 = 2 characters and one of two bytes 8 / 3 +
            // 1 = 3; a full group gives 4.
            std::size_t chars = std::min<std::size_t>(4, (size - i) * 4 / 3 + ((size - i) % 3 ? 1 : 0));
            for (std::size_t c = 0; c < chars; ++c)
                text += kAlphabet[(chunk >> (18 - 6 * c)) & 63];
        }
        return text;
    }

    bool decode(std::string_view text, std::uint8_t* out, std::size_t size)
    {
        // For 24 bytes this is 98 / 3 = 32 characters; another length is refused before a byte is
        // written.
        if (text.size() != (size * 4 + 2) / 3)
            return false;
        std::uint32_t bits = 0;
        int count = 0;
        std::size_t written = 0;
        for (char c : text) {
            int value = alphabetIndex(c);
            if (value < 0)
                return false;
            // Bits already written out move up and fall off the top of the 32-bit value, so no
            // masking is needed; at most 6 bits wait between characters.
            bits = (bits << 6) | std::uint32_t(value);
            count += 6;
            if (count >= 8) {
                count -= 8;
                if (written < size)
                    out[written++] = std::uint8_t(bits >> count);
            }
        }
        return written == size;
    }

    // Folds a to z whatever the locale. hash works on the folded text, so a change here would make
    // stored verifiers stop matching.
    char upper(char c)
    {
        return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }

    std::string upperCopy(std::string_view text)
    {
        std::string result(text);
        for (char& c : result)
            c = upper(c);
        return result;
    }

    void wipe(std::string& text)
    {
        explicit_bzero(text.data(), text.size());
    }

    bool sameBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t size)
    {
        // Differences are collected over the full length, so the time taken does not show where
        // the first one is.
        unsigned char difference = 0;
        for (std::size_t i = 0; i < size; ++i)
            difference |= std::uint8_t(a[i] ^ b[i]);
        return difference == 0;
    }

} // namespace

bool PasswordVerifier::hash(std::string_view password, const std::uint8_t* salt, std::uint8_t* out) const
{
    std::string normalized = upperCopy(password);
    int result = argon2id_hash_raw(m_parameters.timeCost, m_parameters.memoryKiB, m_parameters.lanes, normalized.data(),
                                   normalized.size(), salt, kSaltSize, out, kHashSize);
    // The folded copy holds the password in clear and is wiped whether or not the hashing worked.
    wipe(normalized);
    return result == ARGON2_OK;
}

std::optional<std::string> PasswordVerifier::make(std::string_view password) const
{
    std::uint8_t bytes[kSaltSize + kHashSize];
    if (getrandom(bytes, kSaltSize, 0) != ssize_t(kSaltSize) || !hash(password, bytes, bytes + kSaltSize))
        return std::nullopt;
    std::string text = std::string(kPrefix) + encode(bytes, sizeof(bytes));
    explicit_bzero(bytes, sizeof(bytes));
    return text;
}

bool PasswordVerifier::store(std::string_view password, char (&field)[kFieldSize]) const
{
    if (password.empty()) {
        std::memset(field, 0, kFieldSize);
        return true;
    }
    std::optional<std::string> verifier = make(password);
    // The 34 characters leave one byte of the field for the closing zero. On failure the field
    // keeps its old content.
    if (!verifier || verifier->size() >= kFieldSize)
        return false;
    std::memset(field, 0, kFieldSize);
    std::memcpy(field, verifier->data(), verifier->size());
    return true;
}

bool PasswordVerifier::isVerifier(std::string_view stored)
{
    std::uint8_t bytes[kSaltSize + kHashSize];
    return stored.size() == kTextSize && stored.substr(0, kPrefix.size()) == kPrefix
        && decode(stored.substr(kPrefix.size()), bytes, sizeof(bytes));
}

bool PasswordVerifier::matches(std::string_view typed, const char (&field)[kFieldSize]) const
{
    std::string_view stored(field, strnlen(field, kFieldSize));
    if (isVerifier(stored)) {
        std::uint8_t bytes[kSaltSize + kHashSize];
        std::uint8_t computed[kHashSize];
        // isVerifier has just decoded the same text, so the result needs no check.
        decode(stored.substr(kPrefix.size()), bytes, sizeof(bytes));
        return hash(typed, bytes, computed) && sameBytes(computed, bytes + kSaltSize, kHashSize);
    }
    // A password kept as text by older versions, possibly with bit 7 set on each character.
    if (typed.size() != stored.size())
        return false;
    // A stored 0xC1 loses bit 7, becomes 0x41 ('A') and agrees with a typed 'a'.
    unsigned char difference = 0;
    for (std::size_t i = 0; i < stored.size(); ++i)
        difference |= std::uint8_t(upper(char(stored[i] & 0x7F)) ^ upper(typed[i]));
    return difference == 0;
}

} // namespace kestrava
