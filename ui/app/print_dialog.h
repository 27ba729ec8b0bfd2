#pragma once
// The print dialog. Tests put a handler in place of it that sets up the printer (a PDF file).

#include <functional>

class QPrinter;
class QWidget;

namespace corvela {

// True when the operator chose a printer and printing goes on.
using PrintDialogHandler = std::function<bool(QPrinter& printer)>;

bool choosePrinter(QWidget* parent, QPrinter& printer);
PrintDialogHandler setPrintDialogHandler(PrintDialogHandler handler);

} // namespace corvela
