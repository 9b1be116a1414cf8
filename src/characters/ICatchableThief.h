#pragma once
// What the player's net needs of a thief. The thief bot implements it; the net (ThiefCatcher)
// finds it on a collider tagged "Thief".
class Character;

class ICatchableThief {
public:
    virtual ~ICatchableThief() = default;
    // The net touched it: it stops where it is and waits to be taken away.
    virtual void OnCaught() = 0;
    // The thief as a character: its animation, the collector holding the stolen money, its pool.
    virtual Character* AsCharacter() = 0;
};
