#pragma once

#include <optional>
#include <string>

namespace kestrava {

class DatabaseFiles;
class PasswordVerifier;

/// The options a database carries in its account-file header.
struct DatabaseOptions
{
    /// 0 nothing, 1 remind about due scheduled transactions, 2 execute them, after opening.
    int startupSchedule = 0;
    int defaultRangeMonths = 0;
    bool hasPassword = false;
    /// None keeps the stored password; "" removes it; any other text becomes the new password.
    std::optional<std::string> newPassword;
    bool ignoreOverexpensed = false;
    bool regionalFormats = false;
    bool backupOnExit = false;

    // The header keeps the months in one signed byte: more than 127 would come back negative.
    static constexpr int kMaxRangeMonths = 127;
    /// One limit where a password is set and where it is asked. The verifier keeps a hash, so the text
    /// need not fit a field; a longer password is refused when it is set, never cut.
    static constexpr std::size_t kMaxPassword = 64;
    /// Why a new password cannot be set, or "".
    static std::string passwordProblem(const std::string& password);

    static DatabaseOptions read(const DatabaseFiles& files);
    /// Stores the options into the header and writes it only when its settings part changed.
    /// False when the password could not be made or the write failed (the user was told).
    bool store(DatabaseFiles& files, const PasswordVerifier& verifier) const;
};

} // namespace kestrava
