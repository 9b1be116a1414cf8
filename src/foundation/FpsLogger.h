#pragma once
// Developer aid: frames counted per second of game time, written to a text.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

// Where FpsLogger writes. A UI text implements it (or an adapter around one).
class IFpsText {
public:
    virtual ~IFpsText() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual void SetColor(Engine::Color color) = 0;
};

class FpsLogger : public Engine::Behaviour {
public:
    // Authored.
    bool showFps = false;
    IFpsText* fpsText = nullptr;
    Engine::Color goodFpsColor{0, 1, 0, 1};
    Engine::Color badFpsColor{1, 0, 0, 1};
    int goodFps = 55;

    void Update() override;

private:
    int fpsCount = 0;
    float nextTime = 0;
};
