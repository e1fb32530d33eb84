#pragma once

#include <cstdint>

#include "engine/audio/SoundName.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace escort {

// The coin pile of the result screen. When the continue button sets `spray` the pile shrinks
// away and bursts into splashes of coins; each coin spreads out, slows, then flies to the money
// counter, where it saves its share of the reward. After the last one the level loads again.
class TAKE_MONEY final : public Behaviour {
public:
    static ObjectRef me;

    bool spray = true;
    float delay = 0.0f;
    ObjectRef money_object;
    std::int32_t money_number = 50;
    std::int32_t money_per_one_splash = 3;
    float pause_between_splashes = 0.05f;
    float start_speed = 0.5f;
    std::int32_t stop_time_ms = 50;
    ObjectRef target;
    float fly_time_ms = 50.0f;
    float restart_level_in = 0.5f;
    SoundName coinSound;  // each coin home; climbs coin by coin

    static void describe(TypeBuilder<TAKE_MONEY>& t);

    // What a won level pays into the savings: its money times its multiplier in single
    // precision, truncated toward zero, as the shower saves it coin by coin.
    static std::int32_t reward(std::int32_t money, float multiplier);

    void onFirstFrame() override;
    void onFrameTick() override;

    void Delay();
    void Restart();
    Routine CREATE(float i, std::int32_t how_much);
    Routine SPLASH(float i, ObjectRef lil_coin, std::int32_t move_angle);
    Routine FLY_HOME(float i, ObjectRef lil_coin, float sta_x, float sta_y);

private:
    void startFlight(const ObjectRef& lil_coin);
    void arrive(const ObjectRef& lil_coin);

    bool spraying = false;
    std::int32_t save_number = 0;
    bool is_3d = true;
    bool remainderSaved = false;  // "ostatok_dobavlen": the first coin home saved the rest of the reward
    std::int32_t coins_home = 0;  // of this shower: how high the next coin's sound climbs
};

}  // namespace escort
