#pragma once

#include "app/ChildKind.h"

class QWidget;

namespace kestrava {

class CKvDoc;

/// The view shown inside a child window of the given kind.
QWidget* createChildView(ChildKind kind, CKvDoc& doc, QWidget* parent);

} // namespace kestrava
