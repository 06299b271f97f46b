// parts.h - the fifteen part routines of the show, one per timeline row.
//
// The main loop calls the routine of the active row once per frame; each one draws
// the whole picture into currentFrame from the ShowClock, its own timer and the state
// the scenes and the frame were left in, and returns:
//
//   if (active) IntroScrollPart();
//
// ReadsPreviousPicture(routine) tells whether a routine leaves any pixel of the
// picture the frame before left (the echoes blend into it); routines it does not know
// count as reading it.
//
// ResetPartTimers() puts every part back to "never called" (for tests and for runs
// that start the show over in one process, together with ResetTimerPool()).
#pragma once

void IntroScrollPart();     // row 1
void WarpScenePart();       // row 2
void NumberWarpPart();      // row 3
void SpriteLatticePart();   // row 4
void BlobScenePart();       // row 5
void CreditsPart();         // row 6
void TwistScenePart();      // row 7
void CollapseScenePart();   // row 8
void ScrollScenePart();     // row 9
void TunnelPart();          // row 10
void GroundScenePart();     // row 11
void SpriteSpiralPart();    // row 12
void FeedbackScenePart();   // row 13
void BumpScenePart();       // row 14
void FinalePart();          // row 15

void ResetPartTimers();
bool ReadsPreviousPicture(void (*routine)());

// The clocks of the parts whose pictures the music's rows are written to fit: how
// many units of its e a part counts per second, and the e where something ends. The
// parts read them from here, and so does the module's check, so a part that changes
// its pace is checked against the music at once.
namespace part_clock {
inline constexpr double kIntroUnitsPerSecond = 80;   // e counts pixels of scroll1's travel
inline constexpr double kIntroPanoramaStop = 1802;   // the panorama rests from here on
inline constexpr double kCreditsUnitsPerSecond = 160;  // e counts pixels of a credit's slide
inline constexpr double kCreditsGone = 2890;         // the last pair has left the frame
inline constexpr double kTwistUnitsPerSecond = 160;  // e counts pixels of the fast column's rise
inline constexpr double kTwistLoopLength = 784;      // about 4.9 seconds, then the text starts over
inline constexpr double kColumnsUnitsPerSecond = 160;  // the scenes under scroll5's three columns
inline constexpr double kFastColumnSpeed = 0.25;     // pixels per unit of e; the other two rise slower
inline constexpr double kGroundUnitsPerSecond = 60;  // e counts pixels of the text's descent
inline constexpr double kGroundTextStart = 600;      // the text starts this far above the frame
inline constexpr double kFinaleUnitsPerSecond = 20;  // e counts pixels of the emblem's slide
inline constexpr double kFinaleSceneGone = 400;      // the scene's 20 s, then the emblem alone
}  // namespace part_clock
