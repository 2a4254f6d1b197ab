#pragma once

#include <QString>

class QLineEdit;

namespace kestrava {

/// Fills a field with the text of a stored value and notes that text, so that a field the person left
/// alone gives the stored value back exactly, whatever the text rounds it to (decimals off, regional format).
void showStoredText(QLineEdit* field, const QString& text);
/// Whether the field holds another text than the one showStoredText put there.
bool editedSinceShown(const QLineEdit* field);

} // namespace kestrava
