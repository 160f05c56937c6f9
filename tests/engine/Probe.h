#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace tw::test {

/// Writes "<label>.<Hook>" to a shared log for every hook the engine calls; optional actions let a
/// test act from inside a hook.
class Probe : public Component {
public:
    Probe(std::vector<std::string>& log, std::string label) : m_log(&log), m_label(std::move(label)) {}

    std::function<void(Probe&)> onAwake, onStart, onUpdate, onLateUpdate, onDestroy;

    void Awake() override { Hook("Awake", onAwake); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Hook("Start", onStart); }
    void Update() override { Hook("Update", onUpdate); }
    void LateUpdate() override { Hook("LateUpdate", onLateUpdate); }
    void OnAnimate(float) override { Write("OnAnimate"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Hook("OnDestroy", onDestroy); }
    void OnApplicationFocus(bool hasFocus) override { Write(hasFocus ? "Focus" : "Blur"); }

    void Write(const std::string& what) { m_log->push_back(m_label + "." + what); }
    const std::string& label() const { return m_label; }

private:
    void Hook(const char* name, const std::function<void(Probe&)>& action) {
        Write(name);
        if (action) action(*this);
    }

    std::vector<std::string>* m_log;
    std::string m_label;
};

/// Counts its own destruction: put one inside a routine to see that the routine's frame was freed.
struct FrameGuard {
    int* destroyed;
    explicit FrameGuard(int& counter) : destroyed(&counter) {}
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
    ~FrameGuard() { ++*destroyed; }
};

}  // namespace tw::test
