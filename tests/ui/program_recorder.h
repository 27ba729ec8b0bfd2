#pragma once
// Stands in for starting a program, so tests see what would be started and with which arguments.

#include "app/text_editor.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace corvela::testing {

class ProgramRecorder {
public:
    struct Start {
        QString program;
        QStringList arguments;
    };
    QList<Start> started;

    ProgramRecorder()
        : previous_(setProgramStarter([this](const QString& program, const QStringList& arguments) {
              started << Start{program, arguments};
              return true;
          }))
    {
    }
    ~ProgramRecorder() { setProgramStarter(previous_); }
    ProgramRecorder(const ProgramRecorder&) = delete;
    ProgramRecorder& operator=(const ProgramRecorder&) = delete;

private:
    ProgramStarter previous_;
};

} // namespace corvela::testing
