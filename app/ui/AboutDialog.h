#pragma once

#include <QDialog>

namespace kestrava {

/// The about box of the Help menu.
class AboutDialog final : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

} // namespace kestrava
