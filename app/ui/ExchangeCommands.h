#pragma once

class QWidget;

namespace kestrava {

class CKvDoc;
class CMainFrame;

/// "Import QIF file...": the import dialog over the open database, asking through the account
/// chooser and the Confirm Transaction dialog.
void runQifImport(CKvDoc& doc, CMainFrame& frame);
/// "&Export...": the export dialog over the open database.
void runExport(CKvDoc& doc, CMainFrame& frame);

} // namespace kestrava
