#include "app/program.h"

#include "app/notices.h"
#include "app/tdmxmdi.h"
#include "console/tb16.h"
#include "console/tform1.h"
#include "console/tform2.h"
#include "console/tlo_libs.h"
#include "scenes/scene_commands.h"
#include "scenes/tpfolg.h"
#include "scenes/tscene_child.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace corvela {

namespace {
// A child window takes the size and place kept in the start settings, but never hides its
// controls: a window scaled up for a wider screen keeps at least its own size.
void placeChild(ChildWindow* child, const WindowGeometry& geometry)
{
    if (geometry.width > 0 && geometry.height > 0) {
        const QSize own = child->sizeHint();
        child->setGeometry(geometry.left, geometry.top, std::max(geometry.width, own.width()),
            std::max(geometry.height, own.height()));
    }
}
} // namespace

Program::Program(const std::filesystem::path& programDirectory, std::unique_ptr<ConverterTransport> transport)
    : directories(programDirectory), link(std::move(transport)), output(desk, link), console(desk),
      consoleFade(scenes, desk, clock, manualStep)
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
    program->sceneDesk = new TScene_child(*program);
    placeChild(frame->addChildWindow(program->sceneDesk), program->settings.sceneDesk);
    frame->registerTexts(program->sceneDesk, "TScene_child");
    program->form1 = new TForm1(*program);
    frame->addChildWindow(program->form1);
    frame->registerTexts(program->form1, "TForm1");
    program->sceneCommands = new SceneCommands(*program);
    program->membershipList = new TPfolg(*program);
    auto* membershipWindow = frame->addChildWindow(program->membershipList);
    placeChild(membershipWindow, program->settings.membershipList);
    membershipWindow->hide(); // shown by the scene desk
    frame->registerTexts(program->membershipList, "TPfolg");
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
