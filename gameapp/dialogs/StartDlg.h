// LuStartDlg: the dialog shown before the game starts, with the logo, "Play Now!", "Quit", "Options"
// and "Help/Instructions", the game's version and build in the title and the engine's version text.
// It answers 2 when the player quits and LuDirectXDialog::IDOK to play.
#pragma once

#include "common/LuString.h"
#include "kernel/Dialog.h"

class LuGameApp;
class QHBoxLayout;
class QLabel;
class QPushButton;

// Resource 138 (216 x 186, no caption of its own).
class LuStartDlg : public LuDirectXDialog {
public:
    static constexpr int kResourceId = 138;
    static constexpr int kLogoId = 1010;
    static constexpr int kPlayNowId = 1001;
    static constexpr int kQuitId = 2;
    static constexpr int kOptionsId = 3;
    static constexpr int kInstructionsId = 1002;
    static constexpr int kEngineTextId = 1044;
    // Left empty here; a variant of the dialog may show a text of its own in it.
    static constexpr int kSpareTextId = 1041;
    // In the data folder.
    static constexpr const char* kLogoFile = "logodlg.bmp";
    static constexpr const char* kInstructionsFile = "Docs\\Instructions.html";

    // Without an engine choice the kernel is told to use the 2D engine; the engine's version text is
    // taken now (the kernel may load an engine to ask it).
    explicit LuStartDlg(LuGameApp& app, QWidget* parent = nullptr);

    // The title: the application's name and " (Version: <version>, Build: <build>)", or
    // " (Version: <version>)" when the build text is empty.
    static LuString Title(LuGameApp& app);

protected:
    bool OnInitDialog() override;
    LuGameApp& App() const { return app_; }

private:
    void OnOptions();
    void OnInstructions();
    void HideInstructionsButton();

    LuGameApp& app_;
    LuString engineText_;
    QLabel* logo_;
    QLabel* engineLabel_;
    QPushButton* playNow_;
    QPushButton* quit_;
    QPushButton* options_;
    QPushButton* instructions_;
    QHBoxLayout* buttonRow_;
};
