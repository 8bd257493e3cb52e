// LuDirectXDialog on Qt 6: the QApplication, modal runs beside the SDL window, full-screen support.
#include "kernel/Dialog.h"

#include "../src/app/AppState.h"
#include "kernel/KernelDetail.h"
#include "kernel/Mivor.h"
#include "kernel/MivorApp.h"
#include "kernel/Surface.h"

#include <QApplication>
#include <QTimer>
#include <QVariant>

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// How often the game window is looked after while a dialog runs.
constexpr int kPumpIntervalMs = 30;
const char* const kControlIdProperty = "controlId";

int g_fullScreenSupport = 0;
LIST<LuDirectXDialog*> g_openDialogs;
std::function<void(LuDirectXDialog&)> g_driver;

// Full screen on an engine that draws dialogs over the game through a clipper.
bool DrawsOverFullScreen() {
    return g_fullScreenSupport > 0 && MIVOR::Initialized() && !MIVOR::Windowed() &&
           MIVOR::SupportsFullScreenGDIClipping();
}

// The QApplication must exist before the first widget.
QWidget* WithQt(QWidget* parent) {
    MIVOR::detail::EnsureQtApplication();
    return parent;
}

// Once the last dialog has closed, the pages of Qt's code and constant data that running it brought in
// (some 10 MiB, most of the game's resident set) are let go: nothing touches them until the next
// dialog, which maps them again from the page cache in a millisecond or two. Only mappings that hold
// nothing but the file's own bytes are let go (no page written, e.g. relocated); a read after that
// sees the same bytes.
void ReleaseQtPages() {
    FILE* smaps = std::fopen("/proc/self/smaps", "r");
    if (!smaps) return;
    unsigned long start = 0, end = 0;
    bool candidate = false;
    char line[1024];
    while (std::fgets(line, sizeof line, smaps)) {
        unsigned long from = 0, to = 0;
        char perms[8] = {};
        int pathAt = 0;
        if (std::sscanf(line, "%lx-%lx %7s %*s %*s %*s %n", &from, &to, perms, &pathAt) >= 3 && pathAt > 0) {
            const char* path = line + pathAt;
            start = from;
            end = to;
            candidate = perms[1] != 'w' && perms[3] == 'p' &&
                        (std::strstr(path, "/libQt6") || std::strstr(path, "/libicu") || std::strstr(path, "/qt6/plugins/"));
            continue;
        }
        unsigned long anonymousKb = 0;
        if (candidate && std::sscanf(line, "Anonymous: %lu kB", &anonymousKb) == 1) {
            if (anonymousKb == 0) madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
            candidate = false;
        }
    }
    std::fclose(smaps);
}

// Dialogs open (counted on the main thread, read by the releasing thread) and closed so far.
std::atomic<int> g_dialogsRunning{0};
std::atomic<unsigned> g_dialogsClosed{0};

// Reading the mappings takes some 10 ms: a thread of the lowest priority does it, off the way of the
// game, and only once no dialog has run for a few seconds, so that a player going from one dialog to
// the next does not wait for Qt's pages to be mapped again.
void ReleaseQtPagesSoon() {
    static std::atomic<bool> waiting{false};
    if (waiting.exchange(true)) return;
    std::thread([] {
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 19);
        unsigned closed = 0;
        do {
            closed = g_dialogsClosed;
            std::this_thread::sleep_for(std::chrono::seconds(3));
        } while (g_dialogsRunning > 0 || g_dialogsClosed != closed);
        ReleaseQtPages();
        waiting = false;
    }).detach();
}

void CopyBackToFront() {
    MIVOR::detail::FrontBuffer().BltFast(MIVOR::BackBuffer(), 0, 0, nullptr);
}

}  // namespace

namespace MIVOR::detail {

void EnsureQtApplication() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "sorvaly";
    static char* argv[] = {name, nullptr};
    // Kept for the life of the process: Qt's own exit handling tears it down.
    static QApplication* application = new QApplication(argc, argv);
    // Qt switches the C locale to the user's; numbers in files and settings are read the C way.
    std::setlocale(LC_NUMERIC, "C");
    application->setQuitOnLastWindowClosed(false);
}

void SetDialogDriver(std::function<void(LuDirectXDialog&)> driver) { g_driver = std::move(driver); }

}  // namespace MIVOR::detail

LuDirectXDialog::LuDirectXDialog(QWidget* parent) : QDialog(WithQt(parent)) {}

LuDirectXDialog::~LuDirectXDialog() {
    g_openDialogs.Remove(this);
}

void LuDirectXDialog::EnableFullScreenSupport(bool on) {
    if (on) {
        if (++g_fullScreenSupport > 1) return;
        MIVOR::DebugTrace("Fullscreen dialogs enabled\n");
        MIVOR::app::StepAsideForDialogs(true);
    } else {
        if (g_fullScreenSupport == 0 || --g_fullScreenSupport > 0) return;
        MIVOR::DebugTrace("Fullscreen dialogs disabled\n");
        MIVOR::app::StepAsideForDialogs(false);
    }
}

bool LuDirectXDialog::FullScreenSupportEnabled() { return g_fullScreenSupport > 0; }

const LIST<LuDirectXDialog*>& LuDirectXDialog::OpenDialogs() { return g_openDialogs; }

int LuDirectXDialog::DoModal() {
    MIVOR::detail::EnsureQtApplication();
    if (MIVOR::Initialized() && !MIVOR::Windowed() && g_fullScreenSupport == 0) return IDOK;
    g_openDialogs.Append(this);
    MIVOR::app::BeginModal();
    OnInitDialog();
    // The SDL window is not Qt's: it is looked after from a timer while Qt runs the dialog.
    QTimer pump;
    pump.setInterval(kPumpIntervalMs);
    QObject::connect(&pump, &QTimer::timeout, [] { MIVOR::app::PumpWhileModal(); });
    pump.start();
    if (g_driver) {
        QTimer::singleShot(0, this, [this] {
            if (g_driver) g_driver(*this);
        });
    }
    ++g_dialogsRunning;
    const int result = exec();
    --g_dialogsRunning;
    ++g_dialogsClosed;
    pump.stop();
    OnDestroy();
    g_openDialogs.Remove(this);
    MIVOR::app::EndModal();
    if (g_openDialogs.IsEmpty()) ReleaseQtPagesSoon();
    return result;
}

void LuDirectXDialog::accept() { done(IDOK); }

void LuDirectXDialog::reject() { done(IDCANCEL); }

void LuDirectXDialog::SetControlId(QWidget* control, int id) {
    if (control) control->setProperty(kControlIdProperty, id);
}

QWidget* LuDirectXDialog::GetDlgItem(int id) const {
    for (QWidget* child : findChildren<QWidget*>()) {
        const QVariant value = child->property(kControlIdProperty);
        if (value.isValid() && value.toInt() == id) return child;
    }
    return nullptr;
}

bool LuDirectXDialog::OnInitDialog() {
    if (DrawsOverFullScreen()) {
        MIVOR::detail::FrontBuffer().AttachClipper(MIVOR::GetHwnd());
        MIVOR::EnableFlipping(false);
        if (IENGINE* engine = MIVOR::detail::Engine()) engine->FlipToGDISurface();
    }
    return true;
}

void LuDirectXDialog::OnMove(int, int) {
    if (DrawsOverFullScreen()) CopyBackToFront();
}

void LuDirectXDialog::OnSize(int, int) {
    if (DrawsOverFullScreen()) CopyBackToFront();
}

void LuDirectXDialog::OnDestroy() {
    if (DrawsOverFullScreen()) {
        MIVOR::detail::FrontBuffer().AttachClipper(nullptr);
        CopyBackToFront();
        MIVOR::EnableFlipping(true);
        if (IENGINE* engine = MIVOR::detail::Engine()) engine->FlipToGDISurface();
    }
}

void LuDirectXDialog::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    OnMove(x(), y());
}

void LuDirectXDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    OnSize(width(), height());
}

void LuDirectXDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    raise();
    activateWindow();
}
