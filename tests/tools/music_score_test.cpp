#include "tools/gendata/music_score.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/gendata/music_mix.h"

namespace {

TEST(MusicScore, NotesByName) {
  const std::pair<const char*, int> good[] = {{"C0", 1}, {"A4", 58}, {"C#5", 62}, {"Bb3", 47}, {"B7", 96}};
  for (const auto& [name, value] : good) EXPECT_EQ(NoteByName(name), value) << name;
  for (const char* bad : {"H4", "A8", "Cb0", "A", "A44", "a4", "C#"}) EXPECT_THROW(NoteByName(bad), std::invalid_argument) << bad;
  const Chord c = ChordByName("C4 E4 B4 / A1");
  EXPECT_EQ(c.notes, (std::vector<uint8_t>{49, 53, 60}));
  EXPECT_EQ(c.root, 22);
  EXPECT_THROW(ChordByName("C4 E4 B4"), std::invalid_argument);
}

TEST(MusicScore, MelodyRunsAcrossThePatternBoundary) {
  Score score(2, 2);
  const int end = score.Melody(Score::Row(0, 60), 1, 2, "A4 - C5:20 ~E5 .", 3, 40, 0, 0x40);
  EXPECT_EQ(end, Score::Row(1, 6));
  EXPECT_EQ(*score.At(Score::Row(0, 60), 1), (xm::Cell{58, 3, xm::SetVolume(40), xm::kSetPanning, 0x40}));
  EXPECT_EQ(*score.At(Score::Row(0, 62), 1), xm::Cell{});
  EXPECT_EQ(*score.At(Score::Row(1, 0), 1), (xm::Cell{61, 3, xm::SetVolume(20), xm::kSetPanning, 0x40}));
  // A glide keeps the note sounding: no instrument, so no restart.
  EXPECT_EQ(*score.At(Score::Row(1, 2), 1), (xm::Cell{65, 0, xm::SetVolume(40), xm::kTonePorta, 0x30}));
  EXPECT_EQ(score.At(Score::Row(1, 4), 1)->note, xm::kKeyOff);
  // Past the song's end the phrase is cut, not an error.
  EXPECT_NO_THROW(score.Melody(Score::Row(1, 62), 0, 2, "A4 B4 C5", 1, 40));
  EXPECT_EQ(score.At(Score::Row(2), 0), nullptr);
}

TEST(MusicScore, EchoRepeatsLaterSofterElsewhere) {
  Score score(3, 2);
  score.Melody(Score::Row(0, 58), 0, 4, "A4 ~C5 .", 2, 60, 0, 0x20);
  score.Put(Score::Row(0, 59), 2, {49, 1});  // another channel's note is not echoed
  score.Echo(0, Score::Row(1) - 1, 0, 1, 6, 50, 0xE0);
  EXPECT_EQ(*score.At(Score::Row(1, 0), 1), (xm::Cell{58, 2, xm::SetVolume(30), xm::kSetPanning, 0xE0}));
  EXPECT_EQ(*score.At(Score::Row(1, 4), 1), (xm::Cell{61, 0, xm::SetVolume(30), xm::kTonePorta, 0x30}));
  // The release came after the echoed range: the copy is released where the range ends.
  EXPECT_EQ(score.At(Score::Row(1, 6), 1)->note, xm::kKeyOff);
  EXPECT_EQ(score.At(Score::Row(1, 8), 1)->note, 0);
  EXPECT_EQ(score.At(Score::Row(1, 1), 1)->note, 0);
}

TEST(MusicMix, FadersFollowTheInstrumentAcrossPatterns) {
  std::vector<xm::Pattern> song(2, xm::Pattern(64, 2));
  song[0].at(10, 0) = {58, 5, xm::SetVolume(40)};
  song[1].at(0, 0) = {61, 0, xm::SetVolume(40), xm::kTonePorta, 0x20};  // still instrument 5
  song[1].at(2, 0) = {61, 6};                                            // sample volume, other fader
  song[1].at(3, 1) = {61, 7, xm::SetVolume(40)};                          // no fader: untouched
  MixDown(song, {{5, 0.5}, {6, 0.75}});
  EXPECT_EQ(song[0].at(10, 0).volume, xm::SetVolume(20));
  EXPECT_EQ(song[1].at(0, 0).volume, xm::SetVolume(20));
  EXPECT_EQ(song[1].at(2, 0).volume, xm::SetVolume(48));
  EXPECT_EQ(song[1].at(3, 1).volume, xm::SetVolume(40));
  MixDown(song, {{7, 3.0}});
  EXPECT_EQ(song[1].at(3, 1).volume, xm::SetVolume(64));  // clamped to full volume
}

}  // namespace
