#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "game/data/MasterElement.h"
#include "sim/base/JsonRead.h"

namespace game {

// Master form of a mower's parameters, one to one with LawnMowerData. The running game reads the mower
// data table.
struct MasterLawnMower : MasterElement<int> {
  std::string modelName;
  // The initializers matter: a default-constructed record has 0 in every float until FromJson or a
  // caller sets it.
  float speedMax = 0, boostSpeedMax = 0, backSpeedMax = 0, speedAdd = 0, boostSpeedAdd = 0, brakeCoeff = 0,
        grassBrakeCoeff = 0, steeringMax = 0, steeringDriftMax = 0, steeringThreshold = 0, steeringCoeff = 0,
        steeringDriftCoeff = 0, steeringRegistCoeff = 0, steeringDriftRegistCoeff = 0, registGround = 0,
        steeringAdd = 0, steeringDriftAdd = 0, steeringDriftAngleCoeff = 0, steeringRegistAngle = 0,
        steeringRegistSpeed = 0, driftInterval = 0;

  MasterLawnMower() = default;
  // Twenty-one floats follow the name, in the order the fields are declared. Two swapped arguments
  // still compile, so check a call against the declaration order.
  MasterLawnMower(int id, std::string modelName, float speedMax, float boostSpeedMax, float backSpeedMax,
                  float speedAdd, float boostSpeedAdd, float brakeCoeff, float grassBrakeCoeff,
                  float steeringMax, float steeringDriftMax, float steeringThreshold, float steeringCoeff,
                  float steeringDriftCoeff, float steeringRegistCoeff, float steeringDriftRegistCoeff,
                  float registGround, float steeringAdd, float steeringDriftAdd,
                  float steeringDriftAngleCoeff, float steeringRegistAngle, float steeringRegistSpeed,
                  float driftInterval)
      : MasterElement(id),
        modelName(std::move(modelName)),
        speedMax(speedMax),
        boostSpeedMax(boostSpeedMax),
        backSpeedMax(backSpeedMax),
        speedAdd(speedAdd),
        boostSpeedAdd(boostSpeedAdd),
        brakeCoeff(brakeCoeff),
        grassBrakeCoeff(grassBrakeCoeff),
        steeringMax(steeringMax),
        steeringDriftMax(steeringDriftMax),
        steeringThreshold(steeringThreshold),
        steeringCoeff(steeringCoeff),
        steeringDriftCoeff(steeringDriftCoeff),
        steeringRegistCoeff(steeringRegistCoeff),
        steeringDriftRegistCoeff(steeringDriftRegistCoeff),
        registGround(registGround),
        steeringAdd(steeringAdd),
        steeringDriftAdd(steeringDriftAdd),
        steeringDriftAngleCoeff(steeringDriftAngleCoeff),
        steeringRegistAngle(steeringRegistAngle),
        steeringRegistSpeed(steeringRegistSpeed),
        driftInterval(driftInterval) {}

  static MasterLawnMower FromJson(const nlohmann::json& j) {
    MasterLawnMower r;
    ReadNumber(j, "id", r.id);
    ReadField(j, "modelName", r.modelName);
    // Each row points into the local r, so the table is only usable inside this function. Rows are
    // matched by key, not position, so their order is free, but a key paired with the wrong
    // address would fill the wrong parameter.
    const std::pair<const char*, float*> floats[] = {
        {"speedMax", &r.speedMax},
        {"boostSpeedMax", &r.boostSpeedMax},
        {"backSpeedMax", &r.backSpeedMax},
        {"speedAdd", &r.speedAdd},
        {"boostSpeedAdd", &r.boostSpeedAdd},
        {"brakeCoeff", &r.brakeCoeff},
        {"grassBrakeCoeff", &r.grassBrakeCoeff},
        {"steeringMax", &r.steeringMax},
        {"steeringDriftMax", &r.steeringDriftMax},
        {"steeringThreshold", &r.steeringThreshold},
        {"steeringCoeff", &r.steeringCoeff},
        {"steeringDriftCoeff", &r.steeringDriftCoeff},
        {"steeringRegistCoeff", &r.steeringRegistCoeff},
        {"steeringDriftRegistCoeff", &r.steeringDriftRegistCoeff},
        {"registGround", &r.registGround},
        {"steeringAdd", &r.steeringAdd},
        {"steeringDriftAdd", &r.steeringDriftAdd},
        {"steeringDriftAngleCoeff", &r.steeringDriftAngleCoeff},
        {"steeringRegistAngle", &r.steeringRegistAngle},
        {"steeringRegistSpeed", &r.steeringRegistSpeed},
        {"driftInterval", &r.driftInterval}};
    // The binding makes the pointer const, not the float behind it, so *field can be written. For
    // the row "speedMax", *field is r.speedMax, so a value of 12.5 under that key ends up there.
    for (const auto& [key, field] : floats) ReadNumber(j, key, *field);
    return r;
  }
};

}  // namespace game
