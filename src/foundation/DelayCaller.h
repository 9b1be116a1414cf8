#pragma once
// Rate limiter on game time: Call() answers true when more than timeDelay seconds passed since
// the last true answer (or since construction). Polled every frame, the true answers come on the
// first frame after each interval, so the period is the interval rounded up to whole frames.
class DelayCaller {
public:
    explicit DelayCaller(float timeDelay);
    bool Call();

    float timeDelay;
    // Game time of the last true answer. Kept in double so long sessions keep their pace.
    double lastTimeCall;
};
