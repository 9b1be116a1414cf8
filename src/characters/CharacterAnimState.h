#pragma once
// The game's two animation dimensions and the emoji kinds. The numbers are stored in the
// animator's integer parameters and index the emoji pictures: they must not change.

enum class CharacterAnimState : int {
    Idle = 0,   // standing
    Run = 1,    // walking or running
    Sit = 2,    // a caught thief on the floor
    Cash = 3,   // known to the animator; nothing in the game sets it
    Catch = 4,  // the player swinging the net
};

enum class CarryingState : int {
    None = 0,     // empty hands
    Product = 1,  // arms holding a stack
    Net = 2,      // holding the thief net
};

enum class EmojiType : int {
    Happy = 0,     // a customer going home
    NeedCash = 1,  // a customer waiting in the cashier queue
    Stolen = 2,    // a thief escaping with money
};

// The animator's parameter names.
struct CharacterAnimationKey {
    static constexpr const char* CarryState = "CarryState";        // integer, a CarryingState
    static constexpr const char* StateType = "StateType";          // integer, a CharacterAnimState
    static constexpr const char* OnChangeState = "OnChangeState";  // trigger
};
