/*
 * Builds the texts that tie OFX and QFX statement files to this program on a freedesktop system,
 * and checks an installed desktop file against them. desktopFile() writes the Exec line and
 * pointsAt() looks for it again, both through execArgument(); if one of them changes its quoting
 * or its -X option alone, an existing association is no longer recognised. The disk is not touched
 * here, and the user's refusal of the offer goes into the settings object passed in.
 */
#include "StatementAssociation.h"

#include "core/SettingsStore.h"
#include "core/TextUtil.h"

namespace kestrava::StatementAssociation {

bool offersStopped(const SettingsStore& settings)
{
    // The default 0 means that the offer is made until a refusal is stored.
    return settings.getInt("Settings", "QFXReq", 0) != 0;
}

void setOffersStopped(SettingsStore& settings, bool stopped)
{
    settings.setInt("Settings", "QFXReq", stopped ? 1 : 0);
}

namespace {

    /// The characters for which the freedesktop desktop entry rules ask an argument of Exec to be quoted.
    bool needsQuoting(std::string_view argument)
    {
        for (const char c : argument)
            if (static_cast<unsigned char>(c) < 0x20
                || std::string_view(" \"'\\><~|&;$*?#()`").find(c) != std::string_view::npos)
                return true;
        // An empty argument needs quotes, or it would vanish from the command line.
        return argument.empty();
    }

} // namespace

std::string execArgument(std::string_view programPath)
{
    // Launchers that read Exec by themselves (xdg-open without a desktop environment) take quotes
    // literally, so a path that needs none gets none.
    if (!needsQuoting(programPath)) {
        std::string plain;
        for (const char c : programPath) {
            // A single '%' would start a field code such as %f: /opt/50%/app becomes
            // /opt/50%%/app.
            if (c == '%')
                plain += '%';
            plain += c;
        }
        return plain;
    }
    std::string quoted = "\"";
    for (const char c : programPath) {
        // The file's string rules turn the two backslashes into one, which then escapes the
        // character inside the quotes.
        if (c == '"' || c == '`' || c == '$')
            quoted += "\\\\";
        // Four backslashes in all: the file's string rules leave two, the quoting rules one.
        if (c == '\\')
            quoted += "\\\\\\";
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string desktopFile(std::string_view programPath)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Kestrava\n"
           "Comment=Envelope budgeting: import an online banking statement\n"
           "Exec="
        + execArgument(programPath)
        + " -X %f\n"
          "MimeType="
        + std::string(kOfxType) + ';' + kQfxType
        + ";\n"
          "Terminal=false\n"
          "NoDisplay=true\n"
          "Categories=Office;Finance;\n";
}

std::string mimeTypes()
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"")
        + kOfxType
        + "\">\n"
          "    <comment>OFX data</comment>\n"
          "    <glob pattern=\"*.ofx\"/>\n"
          "    <magic priority=\"50\">\n"
          "      <match type=\"string\" value=\"OFXHEADER:\" offset=\"0:256\"/>\n"
          "      <match type=\"string\" value=\"&lt;OFX&gt;\" offset=\"0:4096\"/>\n"
          "    </magic>\n"
          "  </mime-type>\n"
          "  <mime-type type=\""
        + kQfxType
        + "\">\n"
          "    <comment>OFX data</comment>\n"
          "    <sub-class-of type=\""
        + kOfxType
        + "\"/>\n"
          "    <glob pattern=\"*.qfx\"/>\n"
          "  </mime-type>\n"
          "</mime-info>\n";
}

bool pointsAt(std::string_view defaultHandler, std::string_view desktopFileText, std::string_view programPath)
{
    if (findNoCase(defaultHandler, kDesktopFileName) == std::string_view::npos)
        return false;
    // The Exec line of our file, as it would be written for this program.
    const std::string exec = "Exec=" + execArgument(programPath) + " -X";
    // The " -X" after the path ends the match, so /opt/app is not found in a line for /opt/app2.
    return findNoCase(desktopFileText, exec) != std::string_view::npos;
}

} // namespace kestrava::StatementAssociation
