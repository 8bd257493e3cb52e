// The options dialogs: CBasicOptionsDlg (sound effects, music and its volume, the effects that may
// play, window or full screen, the engine) and LuOptionsDlg, the same with the player controls of
// LuSinglePlayerGameApp above them.
//
// The volume slider acts at once and Cancel puts the volume back; Ok stores every setting, and once
// the dialog is gone the kernel switches to the window mode chosen.
#pragma once

#include "common/LuString.h"
#include "gameapp/Players.h"
#include "kernel/Dialog.h"

#include <vector>

class LuGameApp;
class LuSinglePlayerGameApp;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QVBoxLayout;

class CBasicOptionsDlg : public LuDirectXDialog {
public:
    static constexpr int kResourceId = 1002;
    static constexpr int kSoundEffectsId = 1042;
    static constexpr int kMusicId = 1043;
    static constexpr int kVolumeId = 1047;
    static constexpr int kSoundListId = 1049;
    static constexpr int kGraphicsGroupId = 1062;
    static constexpr int kFullScreenId = 1046;
    static constexpr int kWindowId = 1048;
    static constexpr int kTechnologyGroupId = 1061;
    static constexpr int kEngine2DId = 1051;
    static constexpr int kEngine3DId = 1050;
    static constexpr int kAdvancedId = 3;
    // The sound effect the list never offers.
    static constexpr const char* kHiddenSound = "Buffer Stuffer";

    // `resource` tells the basic dialog (1002) from the player variant (133).
    explicit CBasicOptionsDlg(LuGameApp& app, int resource = kResourceId, QWidget* parent = nullptr);
    // After Ok: when the stored "Windowed" differs from the running kernel's mode, switches modes.
    ~CBasicOptionsDlg() override;

    void accept() override;
    void reject() override;
    int Resource() const { return resource_; }

protected:
    bool OnInitDialog() override;
    LuGameApp& App() const { return app_; }
    // The dialog's rows (groups, then the buttons); the player variant puts its group on top.
    QVBoxLayout* Body() const { return body_; }

private:
    void FillSoundList();

    LuGameApp& app_;
    int resource_;
    bool stored_ = false;
    int volumeAtOpening_ = 0;
    QVBoxLayout* body_;
    QCheckBox* soundEffects_;
    QCheckBox* music_;
    QSlider* volume_;
    QListWidget* sounds_;
    QRadioButton* fullScreen_;
    QRadioButton* window_;
    QGroupBox* technology_;
    QRadioButton* engine2D_;
    QLabel* running_;
    QRadioButton* engine3D_;
    QPushButton* advanced_;
};

// Resource 133: the basic options below a "Player Options" group. On Ok the player selected becomes
// the current one.
class LuOptionsDlg : public CBasicOptionsDlg {
public:
    static constexpr int kPlayerResourceId = 133;
    static constexpr int kPlayerBoxId = 1004;
    static constexpr int kNewPlayerId = 1007;
    static constexpr int kClearId = 1010;
    static constexpr int kRenameId = 1009;
    static constexpr int kDeleteId = 1008;

    // Resets "CurrentPlayerFile" to the default player's when it does not name a ".PLR" file.
    explicit LuOptionsDlg(LuSinglePlayerGameApp& app, QWidget* parent = nullptr);

    void accept() override;

protected:
    bool OnInitDialog() override;

private:
    // Fills the player box from the player folder and selects the player of file `select` (else the
    // default player, else the first). Answers the files that could not be listed.
    std::vector<LuString> LoadPlayers(const LuString& select);
    // The selected player, or null when the box is empty.
    const GAMEAPP::PLAYER* Selected() const;
    bool NameInUse(const LuString& name, const LuString& exceptFile) const;

    void OnNewPlayer();
    void OnRename();
    void OnDelete();
    void OnClearHistory();

    std::vector<GAMEAPP::PLAYER> players_;
    QComboBox* playerBox_;
};
