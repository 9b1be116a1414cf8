#pragma once
// The engine's clocks. Game time is scaled by timeScale and stops at 0; unscaled time is not;
// real time since start is the device clock in a window and the sum of unscaled frame times
// headless (so runs are reproducible). The runtime owns the writes.
namespace Engine {

class Time {
public:
    static float time() { return static_cast<float>(gameTime); }
    static double timeAsDouble() { return gameTime; }
    static float unscaledTime() { return static_cast<float>(unscaledTotal); }
    static float realtimeSinceStartup() { return static_cast<float>(realTime); }
    static double realtimeSinceStartupAsDouble() { return realTime; }
    static float deltaTime() { return inFixedStep ? fixedDelta : delta; }
    static float unscaledDeltaTime() { return unscaledDelta; }
    static float fixedDeltaTime() { return fixedDelta; }
    static float fixedTime() { return static_cast<float>(fixedTotal); }
    static float timeScale() { return scale; }
    static void SetTimeScale(float s) { scale = s < 0 ? 0 : s; }
    static int frameCount() { return frames; }
    static float maximumDeltaTime() { return maxDelta; }
    static int targetFrameRate() { return targetFps; }
    static void SetTargetFrameRate(int fps) { targetFps = fps; }

    // Runtime use only.
    static void Reset();
    static void BeginFrame(float unscaledDeltaSeconds, double realTimeNow);
    static void BeginFixedStep();
    static void EndFixedStep();

private:
    static inline double gameTime = 0;
    static inline double unscaledTotal = 0;
    static inline double realTime = 0;
    static inline double fixedTotal = 0;
    static inline float delta = 0;
    static inline float unscaledDelta = 0;
    static inline float fixedDelta = 0.02f;
    static inline float scale = 1;
    static inline float maxDelta = 1.0f / 3.0f;
    static inline int frames = 0;
    static inline int targetFps = -1;
    static inline bool inFixedStep = false;
};

}  // namespace Engine
