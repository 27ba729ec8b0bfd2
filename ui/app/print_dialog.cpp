/*
 * Opens the Qt print dialog on the given printer unless a handler was put in place. That handler
 * lives in one function-local static and then answers instead, returning whether printing goes on.
 */
#include "app/print_dialog.h"

#include <QPrintDialog>
#include <QPrinter>

#include <utility>

namespace corvela {

namespace {
PrintDialogHandler& handlerInUse()
{
    static PrintDialogHandler handler;
    return handler;
}
} // namespace

bool choosePrinter(QWidget* parent, QPrinter& printer)
{
    if (handlerInUse())
        return handlerInUse()(printer);
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

PrintDialogHandler setPrintDialogHandler(PrintDialogHandler handler)
{
    return std::exchange(handlerInUse(), std::move(handler));
}

} // namespace corvela
