#pragma once
// How stations, zones and cars react to the player: a trigger volume's object implements one or
// more of these, and the player calls them when it enters the volume, leaves it, and once per
// interaction tick while it stands in it. The first component on the object implementing an
// interface is the one called.
class Player;

class IPlayerEnterTrigger {
public:
    virtual ~IPlayerEnterTrigger() = default;
    virtual void OnPlayerEnter(Player* player) = 0;
};

class IPlayerStayTrigger {
public:
    virtual ~IPlayerStayTrigger() = default;
    virtual void OnPlayerStay(Player* player) = 0;
};

class IPlayerExitTrigger {
public:
    virtual ~IPlayerExitTrigger() = default;
    virtual void OnPlayerExit(Player* player) = 0;
};
