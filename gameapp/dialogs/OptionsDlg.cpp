// The options dialogs: sound, music, display and engine settings, and the player commands.
//
// Index: CBasicOptionsDlg (layout, opening, Ok and Cancel, the mode switch after Ok); LuOptionsDlg (the
// player group and its four commands).
#include "OptionsDlg.h"

#include "DialogKit.h"
#include "SmallDialogs.h"
#include "common/Files.h"
#include "common/Registry.h"
#include "common/WinApp.h"
#include "gameapp/GameApp.h"
#include "gameapp/SinglePlayerGameApp.h"
#include "kernel/Mivor.h"
#include "kernel/MivorApp.h"
#include "sound/Sound.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

using namespace GAMEAPP::dialogs;

namespace {

constexpr const char* kMivorKey = "Mivor";

template <class Control>
Control* WithId(Control* control, int id) {
    LuDirectXDialog::SetControlId(control, id);
    return control;
}

LuString Upper(LuString text) { return text.toupper(); }

// Where a sound list entry keeps the file name behind its readable name.
constexpr int kSoundFileRole = Qt::UserRole;

}  // namespace

// ---- CBasicOptionsDlg ----------------------------------------------------------------------------

CBasicOptionsDlg::CBasicOptionsDlg(LuGameApp& app, int resource, QWidget* parent)
    : LuDirectXDialog(parent), app_(app), resource_(resource) {
    setWindowTitle("Options");

    auto* soundGroup = new QGroupBox("Sound Options", this);
    soundEffects_ = WithId(new QCheckBox("Enable Sound Effects", soundGroup), kSoundEffectsId);
    music_ = WithId(new QCheckBox("Enable Music", soundGroup), kMusicId);
    auto* soundLayout = new QVBoxLayout(soundGroup);
    soundLayout->addWidget(soundEffects_);
    soundLayout->addWidget(music_);

    auto* volumeGroup = new QGroupBox("Music Volume", this);
    volume_ = WithId(new QSlider(Qt::Horizontal, volumeGroup), kVolumeId);
    auto* volumeLayout = new QHBoxLayout(volumeGroup);
    volumeLayout->addWidget(MakeLabel(volumeGroup, "Min"));
    volumeLayout->addWidget(volume_, 1);
    volumeLayout->addWidget(MakeLabel(volumeGroup, "Max"));

    // One check box per effect; the list itself selects nothing, so only the boxes say what plays.
    sounds_ = WithId(new QListWidget(this), kSoundListId);
    sounds_->setSelectionMode(QAbstractItemView::NoSelection);

    auto* graphicsGroup = WithId(new QGroupBox("Graphics Options", this), kGraphicsGroupId);
    auto* appearance = new QGroupBox("Appearance", graphicsGroup);
    fullScreen_ = WithId(new QRadioButton("Play Full Screen", appearance), kFullScreenId);
    window_ = WithId(new QRadioButton("Play In a Window", appearance), kWindowId);
    auto* appearanceLayout = new QVBoxLayout(appearance);
    appearanceLayout->addWidget(fullScreen_);
    appearanceLayout->addWidget(window_);
    // What the two engines are on this platform.
    technology_ = WithId(new QGroupBox("Technology", graphicsGroup), kTechnologyGroupId);
    engine2D_ = WithId(new QRadioButton("Software (2D)", technology_), kEngine2DId);
    engine3D_ = WithId(new QRadioButton("OpenGL (3D)", technology_), kEngine3DId);
    auto* technologyLayout = new QVBoxLayout(technology_);
    technologyLayout->addWidget(engine2D_);
    technologyLayout->addWidget(engine3D_);
    // The choice applies at the next start; this says what runs now (after a fallback, not the choice).
    running_ = new QLabel(technology_);
    technologyLayout->addWidget(running_);
    auto* graphicsLayout = new QVBoxLayout(graphicsGroup);
    graphicsLayout->addWidget(appearance);
    graphicsLayout->addWidget(technology_);
    graphicsLayout->addStretch();

    advanced_ = MakeButton(this, "Advanced ...", kAdvancedId);
    QPushButton* cancel = MakeButton(this, "Cancel", IDCANCEL);
    QPushButton* ok = MakeButton(this, "Ok", IDOK);
    ok->setDefault(true);

    // Sound on the left, graphics on the right, the buttons below.
    auto* left = new QVBoxLayout();
    left->addWidget(soundGroup);
    left->addWidget(volumeGroup);
    left->addWidget(MakeLabel(this, "Turn On/Off Individual Sound Effects"));
    left->addWidget(sounds_, 1);
    auto* columns = new QHBoxLayout();
    columns->addLayout(left, 3);
    columns->addWidget(graphicsGroup, 2);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(advanced_);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    body_ = new QVBoxLayout(this);
    body_->addLayout(columns, 1);
    body_->addLayout(buttons);

    connect(soundEffects_, &QCheckBox::toggled, sounds_, &QWidget::setEnabled);
    connect(music_, &QCheckBox::toggled, volume_, &QWidget::setEnabled);
    connect(volume_, &QSlider::valueChanged, this, [](int value) { LuMidi::SetDefaultVolume(value); });
    connect(advanced_, &QPushButton::clicked, this, [this] { app_.OnAdvanced(); });
    connect(ok, &QPushButton::clicked, this, &CBasicOptionsDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CBasicOptionsDlg::reject);
}

CBasicOptionsDlg::~CBasicOptionsDlg() {
    if (!stored_ || !MIVOR::Initialized()) return;
    // The window mode changes once the dialog is gone, as a switch asked of the running game.
    const bool windowed = LuReg(kMivorKey).GetBool("Windowed", false);
    if (windowed != MIVOR::Windowed()) {
        MIVOR::DebugTrace("Options: switching to %s\n", windowed ? "a window" : "full screen");
        MIVOR::SetWindowedMode(windowed);
    }
}

bool CBasicOptionsDlg::OnInitDialog() {
    LuDirectXDialog::OnInitDialog();
    LuReg settings;
    LuReg mivor(kMivorKey);
    const bool effects = settings.GetPut("EnableSounds", 1u) != 0;
    const bool musicOn = settings.GetPut("EnableMusic", 1u) != 0;
    volumeAtOpening_ = static_cast<int>(std::min<uint32_t>(settings.GetPut("MusicVolume", 40u), 100u));
    const bool windowed = mivor.GetPut("Windowed", 0u) != 0;
    const uint32_t engine = mivor.GetPut("Engine", static_cast<uint32_t>(MIVOR::EngineDefault()));

    soundEffects_->setChecked(effects);
    music_->setChecked(musicOn);
    {
        // Opening shows the volume; only the player's moves change it.
        const QSignalBlocker quiet(volume_);
        volume_->setRange(0, 100);
        volume_->setPageStep(10);
        volume_->setValue(volumeAtOpening_);
    }
    FillSoundList();
    sounds_->setEnabled(effects);
    if (MIVOR::SupportsMusic()) {
        volume_->setEnabled(musicOn);
    } else {
        volume_->setEnabled(false);
        music_->setEnabled(false);
    }
    (windowed ? window_ : fullScreen_)->setChecked(true);
    (engine == 1 ? engine3D_ : engine2D_)->setChecked(true);
    technology_->setVisible(app_.OffersEngineChoice());
    const int running = MIVOR::RunningEngine();
    running_->setVisible(running >= 0);
    running_->setText(running == 1 ? "Running: OpenGL (3D)" : "Running: Software (2D)");
    advanced_->setVisible(app_.ShowsAdvancedButton());
    adjustSize();
    return true;
}

void CBasicOptionsDlg::FillSoundList() {
    std::vector<LuString> disabledList;
    LuConstReg().GetStrList("DisabledSounds", disabledList);
    std::set<LuString> disabled;
    for (const LuString& name : disabledList) disabled.insert(Upper(name));

    std::vector<LuString> files;
    const LuString folder = LuWinApp::RootDir() + "Sounds\\";
    for (const LuString& file : COMMON::ListFiles(folder, "*")) {
        const LuString ext = COMMON::ExtractFileExt(file);
        if (!ext.equi(".tgw") && !ext.equi(".wav")) continue;
        if (COMMON::ExtractFileName(file).equi(kHiddenSound)) continue;
        files.push_back(file);
    }
    sounds_->clear();
    for (const LuString& file : files) {
        const LuString name = COMMON::ExtractFileName(file);
        // The player reads the effect's name; the file it stands for stays in the item, since that is
        // what "DisabledSounds" keeps. Two files of one name both show their extension.
        const bool twin = std::count_if(files.begin(), files.end(), [&](const LuString& other) {
                              return COMMON::ExtractFileName(other).equi(name);
                          }) > 1;
        auto* item = new QListWidgetItem(ToQt(twin ? file : name), sounds_);
        item->setData(kSoundFileRole, ToQt(file));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(disabled.count(Upper(file)) ? Qt::Unchecked : Qt::Checked);
    }
}

void CBasicOptionsDlg::accept() {
    LuReg settings;
    settings.PutDword("EnableSounds", soundEffects_->isChecked() ? 1 : 0);
    settings.PutDword("EnableMusic", music_->isChecked() ? 1 : 0);
    settings.PutDword("MusicVolume", static_cast<uint32_t>(volume_->value()));
    const uint32_t engine = app_.OffersEngineChoice() && engine3D_->isChecked() ? 1 : 0;
    LuReg mivor(kMivorKey);
    mivor.PutDword("Engine", engine);
    mivor.Put("Windowed", window_->isChecked());
    MIVOR::Use3D(engine == 1);
    std::vector<LuString> disabled;
    for (int i = 0; i < sounds_->count(); ++i) {
        const QListWidgetItem* item = sounds_->item(i);
        if (item->checkState() != Qt::Checked) disabled.push_back(Upper(FromQt(item->data(kSoundFileRole).toString())));
    }
    settings.PutStrList("DisabledSounds", disabled);
    stored_ = true;
    LuDirectXDialog::accept();
}

void CBasicOptionsDlg::reject() {
    LuMidi::SetDefaultVolume(volumeAtOpening_);
    LuDirectXDialog::reject();
}

// ---- LuOptionsDlg --------------------------------------------------------------------------------

LuOptionsDlg::LuOptionsDlg(LuSinglePlayerGameApp& app, QWidget* parent)
    : CBasicOptionsDlg(app, kPlayerResourceId, parent) {
    LuString current;
    LuConstReg().Get(GAMEAPP::kCurrentPlayerSetting, current);
    if (!Upper(current).tailequ(".PLR")) LuReg().Put(GAMEAPP::kCurrentPlayerSetting, GAMEAPP::kDefaultPlayerFile);

    auto* group = new QGroupBox("Player Options", this);
    playerBox_ = WithId(new QComboBox(group), kPlayerBoxId);
    QPushButton* newPlayer = MakeButton(group, "New Player", kNewPlayerId);
    QPushButton* clear = MakeButton(group, "Clear", kClearId);
    QPushButton* rename = MakeButton(group, "Rename", kRenameId);
    QPushButton* remove = MakeButton(group, "Delete", kDeleteId);
    auto* select = new QHBoxLayout();
    select->addWidget(MakeLabel(group, "Select"));
    select->addWidget(playerBox_, 1);
    auto* commands = new QHBoxLayout();
    for (QPushButton* button : {newPlayer, clear, rename, remove}) commands->addWidget(button);
    auto* layout = new QVBoxLayout(group);
    layout->addLayout(select);
    layout->addLayout(commands);
    Body()->insertWidget(0, group);

    connect(newPlayer, &QPushButton::clicked, this, [this] { OnNewPlayer(); });
    connect(clear, &QPushButton::clicked, this, [this] { OnClearHistory(); });
    connect(rename, &QPushButton::clicked, this, [this] { OnRename(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDelete(); });
}

bool LuOptionsDlg::OnInitDialog() {
    CBasicOptionsDlg::OnInitDialog();
    GAMEAPP::EnsureDefaultPlayer(GAMEAPP::PlayerFolder());
    const std::vector<LuString> problems = LoadPlayers(GAMEAPP::CurrentPlayerFile());
    if (!problems.empty()) {
        LuString text = "These player files cannot be used and are left as they are:";
        for (const LuString& problem : problems) {
            text += '\n';
            text += problem;
        }
        MessageDlg::Show(text, this);
    }
    return true;
}

std::vector<LuString> LuOptionsDlg::LoadPlayers(const LuString& select) {
    std::vector<LuString> problems;
    players_ = GAMEAPP::ListPlayers(GAMEAPP::PlayerFolder(), &problems);
    playerBox_->clear();
    int chosen = -1;
    for (size_t i = 0; i < players_.size(); ++i) {
        playerBox_->addItem(ToQt(players_[i].name));
        if (players_[i].file.equi(select)) chosen = static_cast<int>(i);
        if (chosen < 0 && GAMEAPP::IsDefaultPlayerFile(players_[i].file)) chosen = static_cast<int>(i);
    }
    if (chosen < 0 && !players_.empty()) chosen = 0;
    playerBox_->setCurrentIndex(chosen);
    return problems;
}

const GAMEAPP::PLAYER* LuOptionsDlg::Selected() const {
    const int index = playerBox_->currentIndex();
    if (index < 0 || index >= static_cast<int>(players_.size())) return nullptr;
    return &players_[static_cast<size_t>(index)];
}

bool LuOptionsDlg::NameInUse(const LuString& name, const LuString& exceptFile) const {
    return std::any_of(players_.begin(), players_.end(), [&](const GAMEAPP::PLAYER& p) {
        return p.name.equi(name) && !p.file.equi(exceptFile);
    });
}

void LuOptionsDlg::accept() {
    if (const GAMEAPP::PLAYER* player = Selected()) LuReg().Put(GAMEAPP::kCurrentPlayerSetting, player->file);
    CBasicOptionsDlg::accept();
}

void LuOptionsDlg::OnNewPlayer() {
    LuString prompt = "Enter New Player Name :";
    for (;;) {
        LuString name;
        if (!LuQuestionDlg::Ask("New Player", prompt, name, this)) return;
        if (name.empty()) {
            QApplication::beep();
            continue;
        }
        if (NameInUse(name, {})) {
            prompt = "The player name ";
            prompt += name;
            prompt += " is already used. Please Enter a New Name :";
            continue;
        }
        LuString error;
        const LuString file = GAMEAPP::CreatePlayer(GAMEAPP::PlayerFolder(), name, &error);
        if (file.empty()) {
            MessageDlg::Show(error, this);
            return;
        }
        LoadPlayers(file);
        return;
    }
}

void LuOptionsDlg::OnRename() {
    const GAMEAPP::PLAYER* selected = Selected();
    if (!selected) {
        MessageDlg::Show("There are no defined players.", this);
        return;
    }
    if (GAMEAPP::IsDefaultPlayerFile(selected->file)) {
        MessageDlg::Show("Cannot rename default player", this);
        return;
    }
    const GAMEAPP::PLAYER player = *selected;
    LuString prompt = "Rename player ";
    prompt += player.name;
    prompt += " to :";
    for (;;) {
        LuString name;
        if (!LuQuestionDlg::Ask("Rename Player", prompt, name, this)) return;
        if (name.empty()) {
            QApplication::beep();
            continue;
        }
        if (NameInUse(name, player.file)) {
            prompt = "The player name ";
            prompt += name;
            prompt += " is already used.\nPlease Enter a New Name :";
            continue;
        }
        LuPlayerFile file;
        if (file.Load(GAMEAPP::PlayerFolder() + player.file)) {
            file.SetName(name);
            if (file.Save()) {
                LoadPlayers(player.file);
                return;
            }
        }
        MessageDlg::Show(file.Error(), this);
        return;
    }
}

void LuOptionsDlg::OnDelete() {
    const GAMEAPP::PLAYER* selected = Selected();
    if (!selected) {
        MessageDlg::Show("There are no players defined!", this);
        return;
    }
    if (GAMEAPP::IsDefaultPlayerFile(selected->file)) {
        MessageDlg::Show("Cannot delete default player", this);
        return;
    }
    const GAMEAPP::PLAYER player = *selected;
    LuString question = "Do you really want to delete player:\n\"";
    question += player.name;
    question += "\"?";
    if (!YesNoDlg::Ask("Delete Player", question, this)) return;
    const LuString path = COMMON::ResolvePath(GAMEAPP::PlayerFolder() + player.file);
    if (std::remove(path.c_str()) != 0) {
        LuString text = "The player file \"";
        text += path;
        text += "\" cannot be deleted: ";
        text += std::strerror(errno);
        MessageDlg::Show(text, this);
        return;
    }
    LuString current = GAMEAPP::CurrentPlayerFile();
    if (current.equi(player.file)) {
        current = GAMEAPP::kDefaultPlayerFile;
        LuReg().Put(GAMEAPP::kCurrentPlayerSetting, current);
    }
    LoadPlayers(current);
}

void LuOptionsDlg::OnClearHistory() {
    const GAMEAPP::PLAYER* selected = Selected();
    if (!selected) {
        MessageDlg::Show("There are no defined players.", this);
        return;
    }
    const GAMEAPP::PLAYER player = *selected;
    LuString question = "Are you sure you want to clear ";
    question += player.name;
    question += "'s history?";
    if (!YesNoDlg::Ask("Confirm clear history", question, this)) return;
    LuPlayerFile file;
    if (file.Load(GAMEAPP::PlayerFolder() + player.file)) {
        file.ClearHistory();
        if (file.Save()) return;
    }
    MessageDlg::Show(file.Error(), this);
}
