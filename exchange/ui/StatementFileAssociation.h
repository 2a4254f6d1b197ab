#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace kestrava {

class SettingsStore;

/// Makes the program the one that opens OFX and QFX statements for this user: the desktop file in
/// the user's applications folder, the MIME types in the user's MIME packages, update-mime-database,
/// update-desktop-database and `xdg-mime default` for both types. Programs are always started with
/// argument lists, never through a shell.
class StatementFileAssociation
{
public:
    /// Runs a program with its arguments; with `output` it waits and collects standard output.
    using Runner = std::function<bool(const QString& program, const QStringList& arguments, QString* output)>;

    explicit StatementFileAssociation(QString programPath, Runner runner = {});

    /// The user's data folder ($XDG_DATA_HOME, else ~/.local/share).
    static QString dataFolder();
    QString desktopFilePath() const;
    QString mimeFilePath() const;

    /// Whether the QFX type opens with this program (asks `xdg-mime query default`).
    bool isAssociated() const;
    /// Writes the files and runs the tools; false when a file could not be written. The tools'
    /// outcome is not checked.
    bool write() const;

    /// The start-up check: unless "Do not ask me again." was chosen, offers the association with the
    /// "QFX File Type" dialog when it is not in place.
    void offer(SettingsStore& settings, QWidget* parent) const;

private:
    QString m_program;
    Runner m_runner;
};

} // namespace kestrava
