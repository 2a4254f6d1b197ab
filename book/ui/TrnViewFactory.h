#pragma once

class QWidget;

namespace kestrava {

class CKvDoc;
class CTrnView;

/// Creates the account book view of the document: the view registers for the document's update
/// hints and completes its pending entry when the document asks (Can change). The view starts
/// (chooses its account) with its first update, or when start() is called.
CTrnView* createTrnView(CKvDoc& doc, QWidget* parent);

} // namespace kestrava
