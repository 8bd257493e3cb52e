// The start dialog: logo, play, quit, options and instructions, the version in the title.
#include "StartDlg.h"

#include "DialogKit.h"
#include "common/Files.h"
#include "common/WinApp.h"
#include "gameapp/GameApp.h"
#include "kernel/Mivor.h"
#include "kernel/MivorApp.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

using namespace GAMEAPP::dialogs;

namespace {

// Widths of the three buttons of the lower row in the resource, in dialog units.
constexpr int kQuitUnits = 64;
constexpr int kOptionsUnits = 63;
constexpr int kInstructionsUnits = 67;

// A button of the lower row: it takes its share of the row, not its text's width.
QPushButton* RowButton(QWidget* parent, const char* caption, int id) {
    QPushButton* button = MakeButton(parent, caption, id);
    button->setMinimumWidth(button->sizeHint().width());
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return button;
}

}  // namespace

LuStartDlg::LuStartDlg(LuGameApp& app, QWidget* parent) : LuDirectXDialog(parent), app_(app) {
    if (!app_.OffersEngineChoice()) MIVOR::Use3D(false);
    engineText_ = MIVOR::EngineVersionString();

    logo_ = new QLabel(this);
    logo_->setAlignment(Qt::AlignCenter);
    SetControlId(logo_, kLogoId);
    QLabel* spare = MakeLabel(this, {}, kSpareTextId);
    playNow_ = MakeButton(this, "Play Now!", kPlayNowId);
    playNow_->setDefault(true);
    // Twice as tall as the others, as in the resource.
    playNow_->setMinimumHeight(playNow_->sizeHint().height() * 2);
    quit_ = RowButton(this, "Quit", kQuitId);
    options_ = RowButton(this, "Options", kOptionsId);
    instructions_ = RowButton(this, "Help/Instructions", kInstructionsId);
    engineLabel_ = MakeLabel(this, "DirectX string", kEngineTextId);
    engineLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A GL driver may name itself at length: the text breaks into lines rather than being cut off.
    engineLabel_->setWordWrap(true);

    connect(playNow_, &QPushButton::clicked, this, [this] { EndDialog(IDOK); });
    connect(quit_, &QPushButton::clicked, this, [this] { EndDialog(kQuitId); });
    connect(options_, &QPushButton::clicked, this, [this] { OnOptions(); });
    connect(instructions_, &QPushButton::clicked, this, [this] { OnInstructions(); });

    buttonRow_ = new QHBoxLayout();
    buttonRow_->addWidget(quit_, kQuitUnits);
    buttonRow_->addWidget(options_, kOptionsUnits);
    buttonRow_->addWidget(instructions_, kInstructionsUnits);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(logo_);
    layout->addWidget(spare);
    layout->addWidget(playNow_);
    layout->addLayout(buttonRow_);
    layout->addStretch();
    layout->addWidget(engineLabel_);
    setMinimumWidth(400);
}

LuString LuStartDlg::Title(LuGameApp& app) {
    LuString title = app.Name();
    title += " (Version: ";
    title += app.VersionText();
    const LuString& build = app.BuildText();
    if (!build.empty()) {
        title += ", Build: ";
        title += build;
    }
    title += ')';
    return title;
}

bool LuStartDlg::OnInitDialog() {
    LuDirectXDialog::OnInitDialog();
    const LuString logoPath = COMMON::ResolvePath(LuWinApp::RootDir() + kLogoFile);
    QPixmap logo(ToQt(logoPath));
    if (logo.isNull()) {
        MIVOR::DebugTrace("Start dialog: the logo \"%s\" cannot be loaded\n", logoPath.c_str());
    } else {
        logo_->setPixmap(logo);
    }
    setWindowTitle(ToQt(Title(app_)));
    engineLabel_->setText(ToQt(engineText_));
    if (app_.HidesInstructionsButton()) HideInstructionsButton();
    playNow_->setFocus();
    return true;
}

void LuStartDlg::HideInstructionsButton() {
    // "Quit" and "Options" share the whole row, split in the middle.
    instructions_->hide();
    buttonRow_->setStretchFactor(quit_, 1);
    buttonRow_->setStretchFactor(options_, 1);
}

void LuStartDlg::OnOptions() {
    // The wait cursor shows while the options dialog is being made, until its own event loop runs.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTimer::singleShot(0, [] { QApplication::restoreOverrideCursor(); });
    app_.DisplayOptionsDialog();
    playNow_->setFocus();
}

void LuStartDlg::OnInstructions() {
    const LuString page = COMMON::ResolvePath(LuWinApp::RootDir() + kInstructionsFile);
    if (!COMMON::exists(page)) {
        LuString text = "The instructions cannot be found: ";
        text += page;
        MIVOR::ErrorMessage(text.c_str());
        return;
    }
    if (!app_.GotoURL(page, true)) {
        MIVOR::DebugTrace("Start dialog: no browser could be started for \"%s\"\n", page.c_str());
        MIVOR::ErrorMessage(MIVOR::NoBrowserMessage(page).c_str());
    }
}
