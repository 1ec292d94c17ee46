#pragma once
// Where a ship's vital sections lie, for the attackers that aim at them (MShip::GetAimPoint).
class MShip;

// Takes the hull's aim points from the ship model's hit geometry: the centre of its magazine, fuel
// tank and engine room zones (the first of each, in the ship's own frame); a zone the model lacks
// stays absent.
void FindHullAimPoints(MShip& ship);
