// instruments.h - the show's instrument bank, synthesised by the generator.
//
// Numbers are the module's 1-based instrument numbers, in bank order; each
// tonal instrument plays in tune (A-4 is 440 Hz), drums sound as made on C-4.
//
//   std::vector<xm::Instrument> bank = MakeInstruments();   // bank[kBass - 1] ...
#pragma once

#include <cstdint>
#include <vector>

#include "tools/gendata/xm_writer.h"

enum InstrumentNumber : uint8_t {
  kKick = 1,
  kSnare,
  kClap,
  kHatClosed,
  kHatOpen,
  kCrash,
  kTom,
  kRim,
  kBass,
  kPad,
  kChoir,
  kLead,
  kBell,
  kPluck,
  kDrop,
  kWind,
  kSwell,  // a cymbal played backwards, 1.6 s up to its peak
  kInstrumentCount = kSwell,
};

// Length of the swell up to its loudest point, in seconds: trigger it that long
// before the beat it should land on.
constexpr double kSwellSeconds = 1.6;

std::vector<xm::Instrument> MakeInstruments();

// The makers, by family (instrument_drums.cpp, instrument_tones.cpp, instrument_fx.cpp).
xm::Instrument MakeKick();
xm::Instrument MakeSnare();
xm::Instrument MakeClap();
xm::Instrument MakeHat(bool open);
xm::Instrument MakeCrash();
xm::Instrument MakeTom();
xm::Instrument MakeRim();
xm::Instrument MakeBass();
xm::Instrument MakePad();
xm::Instrument MakeChoir();
xm::Instrument MakeLead();
xm::Instrument MakeBell();
xm::Instrument MakePluck();
xm::Instrument MakeDrop();
xm::Instrument MakeWind();
xm::Instrument MakeSwell();
