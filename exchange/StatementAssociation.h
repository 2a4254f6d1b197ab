#pragma once

#include <string>
#include <string_view>

namespace kestrava {

class SettingsStore;

/// The statement file association of the freedesktop systems: a desktop file that opens OFX and QFX
/// statements with "-X" and the file's path, and the MIME types for them (the system's MIME database
/// defines neither). The texts and decisions live here; ui/ writes the files and runs the tools.
namespace StatementAssociation {

    constexpr const char* kDesktopFileName = "kestrava.desktop";
    constexpr const char* kMimeFileName = "kestrava-statements.xml";
    constexpr const char* kOfxType = "application/x-ofx";
    constexpr const char* kQfxType = "application/vnd.intu.qfx";

    /// "QFXReq" in "Settings": nonzero = do not offer the association any more.
    bool offersStopped(const SettingsStore& settings);
    void setOffersStopped(SettingsStore& settings, bool stopped);

    /// The program path as one argument of a desktop file's Exec key: as it is when it holds none of
    /// the characters the freedesktop desktop entry rules reserve (blanks, quotes, '\', '$', ...);
    /// otherwise quoted, with '"', '`', '$' and '\' escaped for the argument and every '\' doubled
    /// again for the file. '%' is doubled in both forms.
    std::string execArgument(std::string_view programPath);
    /// The desktop file that runs the program with "-X" and the statement's path.
    std::string desktopFile(std::string_view programPath);
    /// The MIME types of OFX and QFX statements.
    std::string mimeTypes();

    /// Whether the statement types open with this program: the desktop file named as the QFX type's
    /// default handler is ours and runs this program (paths compared without regard to case).
    bool pointsAt(std::string_view defaultHandler, std::string_view desktopFileText, std::string_view programPath);

} // namespace StatementAssociation

} // namespace kestrava
