// parts.h - the fifteen part routines of the show, one per timeline row.
//
// The main loop calls the routine of the active row once per frame; each one draws
// the whole picture into currentFrame from the ShowClock, its own timer and the state
// the scenes and the frame were left in, and returns:
//
//   if (active) IntroScrollPart();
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
