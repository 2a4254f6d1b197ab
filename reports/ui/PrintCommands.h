#pragma once

class QPrinter;
class QWidget;

namespace kestrava {

class PrintableView;

/// Print and Print Preview of a printable window on the printer chosen in Print Setup.
namespace PrintCommands {
    /// The print dialog, then the pages; false when cancelled or the printer fails.
    bool print(PrintableView& view, QPrinter& printer, QWidget* parent);
    /// The preview window of the pages; printing from it prints them.
    void preview(PrintableView& view, QPrinter& printer, QWidget* parent);
} // namespace PrintCommands

} // namespace kestrava
