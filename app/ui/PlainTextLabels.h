#pragma once

#include <QObject>

namespace kestrava {

/// Every label of the program's windows shows its text as plain text unless it was made rich on
/// purpose: account names, payees and paths come from the user's data and from imported files, and
/// markup in them (a link, say) must show as the characters it is, never as a link that opens.
class PlainTextLabels final : public QObject
{
    Q_OBJECT
public:
    /// Watches every widget of the application from now on.
    explicit PlainTextLabels(QObject* parent = nullptr);
    ~PlainTextLabels() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace kestrava
