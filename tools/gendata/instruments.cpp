#include "tools/gendata/instruments.h"

namespace {

// Envelope points are in ticks; the module runs 52 to 66 ticks a second (its tempo).
// Fadeout is what a released note loses per tick, out of 32768.

// Struck and plucked sounds ring on their own until released, then die in about a third of a second.
void RingUntilReleased(xm::Instrument& ins, uint16_t fadeout = 0x600) {
  ins.volumeEnvelope.points = {{0, 64}, {1, 64}};
  ins.volumeEnvelope.sustain = 1;
  ins.fadeout = fadeout;
}

void Shape(xm::Instrument& ins, std::vector<xm::Envelope::Point> points, int sustain, uint16_t fadeout) {
  ins.volumeEnvelope.points = std::move(points);
  ins.volumeEnvelope.sustain = sustain;
  ins.fadeout = fadeout;
}

}  // namespace

std::vector<xm::Instrument> MakeInstruments() {
  std::vector<xm::Instrument> bank;
  bank.reserve(kInstrumentCount);
  bank.push_back(MakeKick());
  bank.push_back(MakeSnare());
  bank.push_back(MakeClap());
  bank.push_back(MakeHat(false));
  bank.push_back(MakeHat(true));
  bank.push_back(MakeCrash());
  bank.push_back(MakeTom());
  bank.push_back(MakeRim());

  xm::Instrument bass = MakeBass();
  Shape(bass, {{0, 64}, {4, 54}, {30, 44}}, 2, 0x800);
  bank.push_back(bass);

  xm::Instrument pad = MakePad();  // a slow breath in, a long breath out
  Shape(pad, {{0, 0}, {35, 52}, {70, 64}}, 2, 0x140);
  bank.push_back(pad);

  xm::Instrument choir = MakeChoir();
  Shape(choir, {{0, 0}, {50, 60}, {90, 64}}, 2, 0x100);
  choir.vibratoType = 0;
  choir.vibratoSweep = 80;
  choir.vibratoDepth = 2;
  choir.vibratoRate = 6;
  bank.push_back(choir);

  xm::Instrument lead = MakeLead();  // the vibrato creeps in as a singer's would
  Shape(lead, {{0, 0}, {2, 64}, {14, 50}}, 2, 0x500);
  lead.vibratoType = 0;
  lead.vibratoSweep = 48;
  lead.vibratoDepth = 4;
  lead.vibratoRate = 10;
  bank.push_back(lead);

  xm::Instrument bell = MakeBell();
  RingUntilReleased(bell, 0x300);
  bank.push_back(bell);

  xm::Instrument pluck = MakePluck();
  RingUntilReleased(pluck);
  bank.push_back(pluck);

  bank.push_back(MakeDrop());

  xm::Instrument wind = MakeWind();
  Shape(wind, {{0, 0}, {100, 64}}, 1, 0x80);
  bank.push_back(wind);

  bank.push_back(MakeSwell());
  return bank;
}
