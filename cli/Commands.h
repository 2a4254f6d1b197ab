/*
 * Declares one entry point per command, all with the same signature, so that a CommandSpec can
 * hold whichever one it needs in its run pointer. A function gets everything about its run, such
 * as the words typed, the session and the output streams, through the context it is handed, and
 * reports back through its return value.
 */
#pragma once

namespace kestrava::cli {

// A forward declaration is enough because the functions below only take the context by reference.
class CliContext;

// Each command returns its exit code (see Exit in CliContext.h).
int cmdNew(CliContext& c);
int cmdDemo(CliContext& c);
int cmdStats(CliContext& c);
int cmdOptimize(CliContext& c);
int cmdBackup(CliContext& c);
int cmdCheck(CliContext& c);
int cmdAccounts(CliContext& c);
int cmdBook(CliContext& c);
int cmdAdd(CliContext& c);
int cmdEdit(CliContext& c);
int cmdDelete(CliContext& c);
int cmdMove(CliContext& c);
int cmdReconcile(CliContext& c);
int cmdHighlight(CliContext& c);
int cmdAccountAdd(CliContext& c);
int cmdAccountEdit(CliContext& c);
int cmdAccountDelete(CliContext& c);
int cmdImportOfx(CliContext& c);
int cmdImportCsv(CliContext& c);
int cmdCsvProfiles(CliContext& c);
int cmdNetWorth(CliContext& c);
int cmdSummaries(CliContext& c);
int cmdSearch(CliContext& c);
int cmdGraph(CliContext& c);
int cmdImportQif(CliContext& c);
int cmdExportQif(CliContext& c);
int cmdExportCsv(CliContext& c);
int cmdSchedule(CliContext& c);
int cmdScheduleAdd(CliContext& c);
int cmdScheduleEdit(CliContext& c);
int cmdScheduleDelete(CliContext& c);
int cmdBudget(CliContext& c);
int cmdOptions(CliContext& c);
int cmdPurge(CliContext& c);
int cmdMerge(CliContext& c);

} // namespace kestrava::cli
