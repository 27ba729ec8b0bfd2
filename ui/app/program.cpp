#include "app/program.h"

#include "app/notices.h"
#include "app/tdmxmdi.h"
#include "console/tb16.h"
#include "console/tform1.h"
#include "console/tform2.h"
#include "console/tlo_libs.h"

#include <QGuiApplication>
#include <QScreen>

namespace corvela {

Program::Program(const std::filesystem::path& programDirectory, std::unique_ptr<ConverterTransport> transport)
    : directories(programDirectory), link(std::move(transport)), output(desk, link), console(desk)
{
}

Program::~Program()
{
    // The writer thread reports to the frame: stop it before the windows go.
    link.shutdown();
    delete frame;
}

std::unique_ptr<Program> createProgram(const std::filesystem::path& programDirectory,
    std::unique_ptr<ConverterTransport> transport)
{
    auto program = std::make_unique<Program>(programDirectory, std::move(transport));
    std::error_code error;
    if (!std::filesystem::exists(programDirectory / "corvela.ini", error) &&
        !std::filesystem::exists(programDirectory / "ostrel.ini", error)) {
        showNotice(nullptr, "Corvela Update", "Bitte erst die Original-CD installieren!");
        return nullptr;
    }
    // The windows in their start-up order.
    auto* frame = new TDMXMDI(*program);
    program->frame = frame;
    program->form1 = new TForm1(*program);
    frame->addChildWindow(program->form1);
    frame->registerTexts(program->form1, "TForm1");
    program->libraries = new Tlo_libs(*program);
    frame->addChildWindow(program->libraries)->hide();
    frame->registerTexts(program->libraries, "Tlo_libs");
    QObject::connect(frame, &TDMXMDI::languageChanged, program->libraries, &Tlo_libs::applyLanguage);
    program->b16 = new TB16(*program);
    frame->addChildWindow(program->b16)->hide();
    program->universe = new TForm2(program->desk);
    frame->addChildWindow(program->universe)->hide();

    program->frame->createMenus();
    program->ready = true;
    // Desktops without a window manager ignore the maximised state: fill the screen then too.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        program->frame->setGeometry(screen->availableGeometry());
    program->frame->showMaximized();
    program->frame->Sprachwahl();
    program->form1->startOutput();
    return program;
}

} // namespace corvela
