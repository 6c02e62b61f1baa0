#pragma once

namespace tidepool::minigames::chicken_fight {

// Whose turn it is. The names read from the enemy's side: the first turn, EnemyTurn, is the player's attack
// (the enemy takes the blow); PlayerTurn is the enemy's attack, which the player defends.
enum class Gamestate { PlayerTurn = 0, EnemyTurn = 1 };

// What a tap means now; None while no circle or bar is waiting.
enum class MovementState { None = 0, NormalAttack = 1, Defence = 2, Combo = 3, Fatality = 4 };

// The finishing move the finish-him bar chose.
enum class FatalityState { None = 0, Red = 1, Yellow = 2, Green = 3 };

}  // namespace tidepool::minigames::chicken_fight
