/*
 * Shows a plain notice through the installed handler, or a Qt information box when none is set;
 * setNoticeHandler swaps the handler and returns the old one.
 */
#include "app/notices.h"

#include <QMessageBox>

namespace corvela {

namespace {
NoticeHandler& currentHandler()
{
    static NoticeHandler handler;
    return handler;
}
} // namespace

void showNotice(QWidget* parent, const QString& title, const QString& text)
{
    // An empty std::function tests false, so only a set handler takes the box's place.
    if (currentHandler()) {
        currentHandler()(title, text);
        return;
    }
    QMessageBox::information(parent, title, text);
}

NoticeHandler setNoticeHandler(NoticeHandler handler)
{
    return std::exchange(currentHandler(), std::move(handler));
}

} // namespace corvela
