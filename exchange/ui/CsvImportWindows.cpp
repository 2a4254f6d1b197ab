/*
 * Takes a bank CSV file through reading, column mapping, row conversion and confirmation of
 * problems, then gives the records to the same import and dialog that other statements use. A
 * stage that fails or is declined ends the run with false, and the ledger is not touched before
 * importStatementFile(). A mapping accepted in the dialog is saved before the rows are converted,
 * so it stays saved even if the import is then abandoned.
 */
#include "CsvImportWindows.h"

#include "CCsvMappingDlg.h"
#include "CStatementImportDlg.h"
#include "DialogImportAccountChooser.h"
#include "core/Database.h"
#include "core/Ledger.h"
#include "core/UserInterface.h"
#include "exchange/CsvStatement.h"
#include "exchange/PreparedStatement.h"
#include "exchange/StatementFileImport.h"
#include "exchange/StatementImport.h"

#include <QFile>

namespace kestrava {

namespace {

    // Limits the length of the question: with 25 problems it lists the first 10 and then "...",
    // while its first line still gives the total of 25.
    constexpr std::size_t kProblemsShown = 10;

    /// The mapping: a saved one that knows the header (unless the person changes it), else the dialog's.
    std::optional<CsvMapping> chooseMapping(const CsvFile& file, StatementImportContext& context, QWidget* parent)
    {
        CsvDetection detection = detectCsvMapping(file.text);
        CsvProfiles profiles(context.settings);
        // Without a fingerprint of the header there is nothing to look up, and the detected
        // mapping goes straight to the dialog.
        if (!detection.mapping.fingerprint.empty())
            if (std::optional<CsvMapping> saved = profiles.byFingerprint(detection.mapping.fingerprint)) {
                const std::optional<CsvMapping> known = csvMappingForFile(*saved, detection.mapping);
                if (!context.ui.askYesNo("This file is read with the saved mapping " + known->name
                                         + ".\n\nChange the mapping first?"))
                    return known;
                // The dialog then opens on the saved mapping in place of the detected one. The
                // rows have to be split again to match it, and the date order counts as decided.
                detection.mapping = *known;
                detection.rows = csvRowsFor(file.text, *known);
                detection.dateOrderUndecided = false;
            }
        CCsvMappingDlg dialog(file.text, std::move(detection), parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // Stored so that byFingerprint() can offer it for a later file with the same header.
        profiles.save(dialog.mapping());
        return dialog.mapping();
    }

    /// Shows what does not read; true when the person imports the rest.
    bool acceptProblems(const CsvStatement& statement, UserInterface& ui)
    {
        if (!statement.problems.empty()) {
            std::string text = std::to_string(statement.problems.size()) + " row(s) of the file do not read:\n";
            for (std::size_t i = 0; i < statement.problems.size() && i < kProblemsShown; ++i)
                text += statement.problems[i] + "\n";
            if (statement.problems.size() > kProblemsShown)
                text += "...\n";
            // Yes drops the unreadable rows and goes on to the balance question below; No ends the
            // import.
            if (!ui.askYesNo(text + "\nImport the " + std::to_string(statement.records.size()) + " rows that read?"))
                return false;
        }
        // Asked on its own, since a file whose rows all read can still have a balance that does
        // not add up.
        if (!statement.balanceProblem.empty()
            && !ui.askYesNo("The running balance of the file does not agree with its amounts:\n"
                            + statement.balanceProblem + "\n\nImport all the same?"))
            return false;
        return true;
    }

} // namespace

bool importCsvWithDialogs(const QString& path, StatementImportContext& context, QWidget* parent,
                          const std::function<void(int)>& help)
{
    const std::string name = path.isEmpty() ? std::string() : QFile::encodeName(path).toStdString();
    const CsvFile file = readCsvFile(name);
    if (!file.error.empty()) {
        context.ui.showMessage(file.error);
        return false;
    }
    const std::optional<CsvMapping> mapping = chooseMapping(file, context, parent);
    if (!mapping)
        return false;
    // The rows are split anew with the mapping finally chosen, which may differ from the detected
    // one.
    const CsvStatement statement = csvStatement(csvRowsFor(file.text, *mapping), *mapping, mapping->name);
    // Tested ahead of the problems, so the person is not asked whether to import 0 rows.
    if (statement.records.empty()) {
        context.ui.showMessage(name + " holds no records after its header row: nothing was imported.");
        return false;
    }
    if (!acceptProblems(statement, context.ui))
        return false;
    PreparedStatement source(statement.records);
    DialogImportAccountChooser chooser(context.ledger.database().accounts, context.ui, context.store, parent);
    // The import object is local to the callback; that is enough because run() returns only after
    // its dialog has closed.
    return importStatementFile(name, source, context.ui, [&](StatementList& list) {
        StatementImport import(context.ledger, context.formats, context.ui, context.clock, chooser, context.remembered,
                               list);
        CStatementImportDlg::run(import, context.formats, context.settings, parent, help);
    });
}

} // namespace kestrava
