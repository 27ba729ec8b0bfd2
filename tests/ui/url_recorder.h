#pragma once
// Stands in for the desktop's handler of file URLs, so tests see what would be opened.

#include <QObject>
#include <QUrl>

namespace corvela::testing {

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }
};

} // namespace corvela::testing
