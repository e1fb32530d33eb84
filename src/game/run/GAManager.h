#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// Passes the runner level's progress to the analytics client: one progression event when a
// level starts, one when it is completed and one when it fails.
class GAManager final : public Behaviour {
public:
    // The current reporter. Each load of a scene holding one makes a new reporter that takes
    // over; the earlier ones stay alive, kept across loads, and do nothing more.
    static Ref<GAManager> instance;

    static void describe(TypeBuilder<GAManager>&) { }

    void onCreate() override;
    void onFirstFrame() override;

    void OnLevelStart(int _level);
    void OnLevelComplete(int _level);
    void OnLevelFail(int _level);
};

}  // namespace escort
