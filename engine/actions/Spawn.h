#pragma once

#include "engine/actions/CompositeAction.h"

#include <initializer_list>
#include <vector>

namespace engine {

// Runs actions side by side; lasts as long as its longest member. Each member
// is updated with its own clamped progress (a shorter member stays at its end
// and is not written again); members are started at the spawn's first update,
// in order, and stopped when the spawn stops. Under an ease that dips or
// overshoots, every member gets the time before 0, and the members that last
// the whole spawn the time past its end; an instant happens once. Null
// elements are logged and skipped.
class Spawn : public CompositeAction {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    std::size_t actionCount() const { return m_members.size(); }

protected:
    void updateToTime(double seconds) override;

private:
    struct Member {
        RefPtr<FiniteTimeAction> action;
        bool started = false;
        double lastSeconds = 0.0; // the member time of its last update
    };
    std::vector<Member> m_members;
};

} // namespace engine
