// console_input.h - the keyboard as the show asks it: "is a key waiting?" and "which key?"
//
// KeyWaiting only tests: a key press or a close request in the display window, or a
// key typed on the terminal when standard input is one. ReadKey takes one key from
// standard input without echo and without waiting for Enter; an extended key (an
// escape sequence) reads as 0, the end of input as kNoKey. The terminal's own modes
// come back on every way out: normal end, exit 255, and the usual fatal signals.
//
//   if (KeyWaiting()) return;
//   int key = ReadKey();   // '1' .. '4' pick a mode, anything else the default
#pragma once

constexpr int kNoKey = -1;

bool KeyWaiting();
int ReadKey();
// Drops every key already typed or queued in the window, so that keys pressed before
// the show began (during loading, an Enter after a prompt) do not end it.
void DiscardWaitingKeys();
// Keys typed on the terminal from now on are neither echoed nor held for Enter: they
// wait, unseen, for KeyWaiting and ReadKey (so none land among the loading lines).
void HideTypedKeys();
