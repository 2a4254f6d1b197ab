#pragma once

class QPrinter;

namespace kestrava {

/// What File > Print, Print Preview and the print menus need of a window: it paints every page of
/// what it shows onto a printer. The row views, the HTML views and every later printable window
/// implement it; the main window finds it in the active child window.
class PrintableView
{
public:
    virtual ~PrintableView() = default;
    /// Paints all pages; false when the printer cannot be used.
    virtual bool printTo(QPrinter& printer) = 0;
};

} // namespace kestrava
