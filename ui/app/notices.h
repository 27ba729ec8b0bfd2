#pragma once
// Plain notices (message boxes with one OK button). Tests put a recorder in place of the box.

#include <QString>

#include <functional>

class QWidget;

namespace corvela {

using NoticeHandler = std::function<void(const QString& title, const QString& text)>;

void showNotice(QWidget* parent, const QString& title, const QString& text);
// Replaces the message box; an empty handler brings the box back. Returns the previous handler.
NoticeHandler setNoticeHandler(NoticeHandler handler);

} // namespace corvela
