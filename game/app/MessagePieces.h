// Buttons and sprites that carry a text for the message line (shown while the pointer is over them).
#pragma once

#include "common/LuString.h"
#include "kernel/Button.h"
#include "kernel/Sprite.h"

class MessageButton : public LuButton {
public:
    void SetMessage(const LuString& text) { message_ = text; }
    const LuString& Message() const { return message_; }

private:
    LuString message_;
};

class MessageSprite : public LuSprite {
public:
    MessageSprite() : LuSprite(0) {}
    void SetMessage(const LuString& text) { message_ = text; }
    const LuString& Message() const { return message_; }

    // A straight move that tells when it arrived.
    void StartMove(int x, int y, unsigned ms) {
        moving_ = true;
        MoveTo(x, y, ms);
    }
    bool Moving() const { return moving_; }
    void OnMoveComplete() override { moving_ = false; }

private:
    LuString message_;
    bool moving_ = false;
};
