/*
 * Notes the filled-in text as a dynamic property on the field itself, so a later comparison tells
 * whether it was edited.
 */
#include "ShownText.h"

#include <QLineEdit>
#include <QVariant>

namespace kestrava {

namespace {

    constexpr const char* kShownProperty = "kestravaShownText";

} // namespace

void showStoredText(QLineEdit* field, const QString& text)
{
    field->setText(text);
    field->setProperty(kShownProperty, text);
}

bool editedSinceShown(const QLineEdit* field)
{
    const QVariant shown = field->property(kShownProperty);
    // A field never filled through showStoredText counts as edited.
    return !shown.isValid() || field->text() != shown.toString();
}

} // namespace kestrava
