#pragma once

namespace tidepool::engine {

// Game, unscaled and real time of the running frame. Inside a fixed step, DeltaTime and Time read the
// fixed step's values, as physics code expects.
class FrameTime {
public:
    static constexpr double kDefaultFixedDeltaTime = 0.02;
    static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

    float Time() const { return static_cast<float>(_inFixedStep ? _fixedTime : _time); }
    float DeltaTime() const { return static_cast<float>(_inFixedStep ? _fixedDeltaTime : _deltaTime); }
    float UnscaledTime() const { return static_cast<float>(_unscaledTime); }
    float UnscaledDeltaTime() const { return static_cast<float>(_unscaledDeltaTime); }
    float RealtimeSinceStartup() const { return static_cast<float>(_realtime); }
    float FixedTime() const { return static_cast<float>(_fixedTime); }
    float FixedDeltaTime() const { return static_cast<float>(_fixedDeltaTime); }
    float TimeScale() const { return static_cast<float>(_timeScale); }
    long FrameCount() const { return _frameCount; }
    long FixedStepCount() const { return _fixedStepCount; }
    bool InFixedTimeStep() const { return _inFixedStep; }
    int TargetFrameRate() const { return _targetFrameRate; }

    // Precise values for schedulers.
    double TimeExact() const { return _time; }
    double RealtimeExact() const { return _realtime; }
    double DeltaTimeExact() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    double UnscaledDeltaTimeExact() const { return _unscaledDeltaTime; }

    void SetTimeScale(float scale) { _timeScale = scale < 0.f ? 0.0 : scale; }
    void SetFixedDeltaTime(float step) { _fixedDeltaTime = step > 0.f ? step : kDefaultFixedDeltaTime; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    // Frame loop use only.
    void BeginFrame(double realDelta, double realNow);
    bool NextFixedStep();  // true while another fixed step is due this frame
    void EndFixedSteps() { _inFixedStep = false; }

private:
    double _time = 0;
    double _deltaTime = 0;
    double _unscaledTime = 0;
    double _unscaledDeltaTime = 0;
    double _realtime = 0;
    double _fixedTime = 0;
    double _fixedDeltaTime = kDefaultFixedDeltaTime;
    double _timeScale = 1;
    long _frameCount = 0;
    long _fixedStepCount = 0;
    bool _inFixedStep = false;
    int _targetFrameRate = -1;
};

}  // namespace tidepool::engine
