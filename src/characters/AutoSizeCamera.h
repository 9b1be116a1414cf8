#pragma once
// Fits the authored view to the screen: views were authored for defaultScreen's proportions,
// and a taller screen gets a proportionally larger view (field of view and orthographic size
// alike), applied once at the first frame to the map camera's lens.
#include "platform/camera/CameraBrain.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class AutoSizeCamera : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::CameraBrain> mainCamera;
    Engine::Vector2 defaultScreen{1920, 1080};  // width, height the views were authored for

    // The screen's size in pixels. Headless runs see the portrait default; the front end points
    // this at the device screen.
    static inline Engine::Vector2 (*screenSize)() = [] { return Engine::Vector2{720, 1280}; };

    // (screen height / width) / (default height / width).
    static float Ratio(Engine::Vector2 screen, Engine::Vector2 authored);

    void Start() override;
};
